#include "board/UndoBannerModel.h"

#include "board/ErrorAlertModel.h"
#include "board/NavigationModel.h"
#include "TodoStore.h"
#include "Uuid.h"

namespace {

constexpr std::chrono::seconds undoDelay{8};

} // namespace

UndoBannerModel::UndoBannerModel(TodoStore &store, ErrorAlertModel &alert, const NavigationModel &navigation,
                                 QObject *parent)
    : QObject(parent), m_store(store), m_alert(alert), m_navigation(navigation)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(undoDelay);
    connect(&m_timer, &QTimer::timeout, this, &UndoBannerModel::withdraw);
    // The banner belongs to the board: it hides in the history and comes back with the board.
    connect(&navigation, &NavigationModel::tabChanged, this, &UndoBannerModel::changed);
}

QString UndoBannerModel::taskIdText() const
{
    return m_taskId ? QString::fromLatin1(Uuid::canonicalText(*m_taskId)) : QString();
}

bool UndoBannerModel::shown() const
{
    return m_navigation.onBoard() && m_taskId.has_value();
}

void UndoBannerModel::offer(const QUuid &completed)
{
    m_timer.stop();
    setTaskId(completed);
    m_timer.start();
}

void UndoBannerModel::withdraw()
{
    m_timer.stop();
    setTaskId(std::nullopt);
}

void UndoBannerModel::undo()
{
    if (!m_taskId)
        return;
    const QUuid id = *m_taskId;
    if (m_alert.attempt([&] { m_store.setCompleted(id, false); }))
        withdraw();
}

void UndoBannerModel::setTaskId(std::optional<QUuid> id)
{
    if (id == m_taskId)
        return;
    m_taskId = id;
    emit changed();
}
