#pragma once

#include "board/TaskDragSession.h"

#include <QObject>
#include <QStringList>
#include <functional>

// The drop target of one board row. Qt Quick's DropArea hands its events to these five
// callbacks; every decision about a drop is made here so it can be tested without a pointer.
class RowDrop {
public:
    using Accept = std::function<void(const QUuid &source, bool after)>;

    // `context` owns the queued move: if it is gone before the event loop gets there, nothing moves.
    RowDrop(QUuid target, double height, std::optional<TaskDragSession> &session, Accept accept,
            QObject *context);

    // Only a drag of our own type while a drag of ours is under way; a file or text from
    // another application, or a stale drag of our type, is refused.
    static bool accepts(const std::optional<TaskDragSession> &session, const QStringList &offeredFormats);
    bool validateDrop(const QStringList &offeredFormats) const { return accepts(m_session, offeredFormats); }
    void dropEntered() const {}
    void dropUpdated(double y);
    void dropExited();
    // Clears the session at once and hands the move to the event loop: the store is changed
    // only after the drop event has finished, and only when the payload names the dragged task.
    bool performDrop(double y, const QStringList &offeredFormats, const std::optional<QByteArray> &data);

    // The exact middle counts as the lower half.
    static bool isAfter(double y, double height) { return y >= height * 0.5; }

private:
    QUuid m_target;
    double m_height;
    std::optional<TaskDragSession> &m_session;
    Accept m_accept;
    QObject *m_context;
};
