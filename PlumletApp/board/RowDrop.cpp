/*
 * Tracks a drag over one board row and turns the drop into a queued move. The rows share one
 * session by reference: dropUpdated() marks the target and half, and performDrop() ends the
 * session.
 */
#include "board/RowDrop.h"

#include <QTimer>

RowDrop::RowDrop(QUuid target, double height, std::optional<TaskDragSession> &session, Accept accept,
                 QObject *context)
    : m_target(target), m_height(height), m_session(session), m_accept(std::move(accept)),
      m_context(context)
{
}

bool RowDrop::accepts(const std::optional<TaskDragSession> &session, const QStringList &offeredFormats)
{
    return session.has_value() && offeredFormats.contains(TaskDragSession::mimeType());
}

void RowDrop::dropUpdated(double y)
{
    const bool after = isAfter(y, m_height);
    if (m_session && (m_session->target != m_target || m_session->after != after)) {
        m_session->target = m_target;
        m_session->after = after;
    }
}

void RowDrop::dropExited()
{
    // Another row may have claimed the session already; its mark must stay.
    if (m_session && m_session->target == m_target)
        m_session->target.reset();
}

bool RowDrop::performDrop(double y, const QStringList &offeredFormats,
                          const std::optional<QByteArray> &data)
{
    if (!m_session || !offeredFormats.contains(TaskDragSession::mimeType()))
        return false;
    const QUuid source = m_session->source;
    const bool after = isAfter(y, m_height);
    // The drag ends here even if the payload is missing or names another task; such a drop is
    // consumed without a move.
    m_session.reset();
    if (!data)
        return true;
    const std::optional<QUuid> id = TaskDragSession::idFromPayload(*data);
    if (!id || *id != source)
        return true;
    // The callback and values are captured by copy, so this RowDrop need not outlive the event.
    QTimer::singleShot(0, m_context, [accept = m_accept, source, after] {
        accept(source, after);
    });
    return true;
}
