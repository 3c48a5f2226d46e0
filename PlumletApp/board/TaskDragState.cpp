/*
 * Converts the ids QML passes as text and runs row events against the one shared session. start()
 * opens the session; update(), exit() and drop() go through onRow(), which builds a RowDrop for
 * that single event and emits changed() only if the session came out different. Nothing about a
 * row is kept between events, so each call brings its own row id.
 */
#include "board/TaskDragState.h"

#include "board/RowDrop.h"

namespace {

QString upperText(const QUuid &id)
{
    return QString::fromUtf8(TaskDragSession::payload(id));
}

} // namespace

TaskDragState::TaskDragState(QObject *parent) : QObject(parent) {}

QString TaskDragState::source() const
{
    return m_session ? upperText(m_session->source) : QString();
}

QString TaskDragState::target() const
{
    return m_session && m_session->target ? upperText(*m_session->target) : QString();
}

void TaskDragState::start(const QString &taskId)
{
    // Text that is no UUID gives a null id here, and the session still becomes active.
    m_session = TaskDragSession{QUuid::fromString(taskId), std::nullopt, false};
    emit changed();
}

QString TaskDragState::payload(const QString &taskId) const
{
    return upperText(QUuid::fromString(taskId));
}

template<typename Step>
auto TaskDragState::onRow(const QString &rowId, double height, Step step)
{
    const std::optional<TaskDragSession> before = m_session;
    const QUuid row = QUuid::fromString(rowId);
    // The row is captured by value because the request can arrive after this call has returned.
    RowDrop rowDrop(row, height, m_session, [this, row](const QUuid &source, bool after) {
        emit moveRequested(source, row, after);
    }, this);
    auto result = step(rowDrop);
    if (m_session != before)
        emit changed();
    return result;
}

bool TaskDragState::validate(const QStringList &formats) const
{
    return RowDrop::accepts(m_session, formats);
}

void TaskDragState::update(const QString &rowId, double y, double height)
{
    onRow(rowId, height, [y](RowDrop &rowDrop) {
        rowDrop.dropUpdated(y);
        return true;
    });
}

void TaskDragState::exit(const QString &rowId)
{
    onRow(rowId, 0, [](RowDrop &rowDrop) {
        rowDrop.dropExited();
        return true;
    });
}

bool TaskDragState::drop(const QString &rowId, double y, double height, const QStringList &formats,
                         const QByteArray &data)
{
    return onRow(rowId, height, [&](RowDrop &rowDrop) {
        // Passing nullopt keeps a missing payload distinct from an empty one.
        return rowDrop.performDrop(y, formats, formats.contains(mimeType())
                                                   ? std::optional<QByteArray>(data)
                                                   : std::nullopt);
    });
}
