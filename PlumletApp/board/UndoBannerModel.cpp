/*
 * Holds one offer at a time, either a completed task's id or a list of deleted tasks, and a
 * single-shot timer that withdraws it. offer() and offerDeleted() each clear the other kind before
 * storing their own; undo() sends the change back to the store and withdraws the offer once that
 * succeeds. The displayed values are computed from these two members on request, so a change to
 * them has to end in changed().
 */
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
    return !m_removed.isEmpty() || (m_navigation.onBoard() && m_taskId.has_value());
}

QString UndoBannerModel::messageKey() const
{
    if (m_removed.isEmpty())
        return QStringLiteral("已完成待办");
    return m_removed.size() == 1 ? QStringLiteral("待办已删除") : QStringLiteral("已删除 %@ 项待办");
}

int UndoBannerModel::count() const
{
    return m_removed.isEmpty() ? 1 : int(m_removed.size());
}

void UndoBannerModel::offer(const QUuid &completed)
{
    m_timer.stop();
    m_removed.clear();
    // Cleared first so that setTaskId() sees a difference and emits changed() even when the same
    // task is offered again.
    m_taskId.reset();
    setTaskId(completed);
    m_timer.start();
}

void UndoBannerModel::offerDeleted(const QList<RemovedTask> &removed)
{
    m_timer.stop();
    m_taskId.reset();
    m_removed = removed;
    emit changed();
    if (!m_removed.isEmpty())
        m_timer.start();
}

void UndoBannerModel::withdraw()
{
    m_timer.stop();
    const bool hadDeletion = !m_removed.isEmpty();
    m_removed.clear();
    // With no task id set, setTaskId() below returns early and would leave the cleared deletion on
    // screen.
    if (hadDeletion && !m_taskId)
        emit changed();
    setTaskId(std::nullopt);
}

void UndoBannerModel::undo()
{
    if (!m_removed.isEmpty()) {
        const QList<RemovedTask> removed = m_removed;
        // Deleted tasks are kept nowhere else: after a failure the offer stays, past the
        // delay, until it is tried again or a newer one replaces it.
        if (m_alert.attempt([&] { m_store.putBack(removed); }))
            withdraw();
        else
            m_timer.stop();
        return;
    }
    if (!m_taskId)
        return;
    const QUuid id = *m_taskId;
    // A failure here leaves the timer running, so this offer still expires, unlike a deletion.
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
