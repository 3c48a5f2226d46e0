#pragma once

#include "Instant.h"
#include "TodoItem.h"

#include <QString>
#include <QUuid>
#include <optional>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The editable copy of one task: the text of the quick-add field, or the task open in the
// editor. While it infers, every text change proposes the recognised deadline; the first
// manual deadline change stops that for good.
class NoteDraft {
public:
    // A blank draft for a new task.
    explicit NoteDraft(Clock clock = currentInstant);
    // A draft of an existing task; its own text is never read for a deadline.
    explicit NoteDraft(const TodoItem &item, Clock clock = currentInstant);

    QUuid identity() const { return m_identity; }
    std::optional<QUuid> id() const { return m_id; }
    std::optional<Instant> created() const { return m_created; }
    std::optional<Instant> completed() const { return m_completed; }

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    TodoPriority priority() const { return m_priority; }
    void setPriority(TodoPriority priority) { m_priority = priority; }

    bool hasDeadline() const { return m_hasDeadline; }
    Instant deadline() const { return m_deadline; }
    bool infersDeadline() const { return m_infersDeadline; }

    // Manual changes (the editor's switch and date picker).
    void setHasDeadlineByHand(bool hasDeadline);
    void setDeadlineByHand(Instant deadline);

    // What the store gets: a recognised deadline that has passed meanwhile is recognised
    // again against `now`, so a span such as "in 10 minutes" counts from the saving.
    std::optional<Instant> deadlineForSaving(Instant now) const;

    // The same time tomorrow, to the minute, in the calendar's time zone.
    static Instant defaultDeadline(Instant now, const icu::Calendar &calendar);

private:
    Clock m_clock;
    QUuid m_identity;
    std::optional<QUuid> m_id;
    std::optional<Instant> m_created;
    std::optional<Instant> m_completed;
    QString m_text;
    TodoPriority m_priority = TodoPriority::normal;
    bool m_hasDeadline = false;
    Instant m_deadline;
    bool m_infersDeadline = true;
};
