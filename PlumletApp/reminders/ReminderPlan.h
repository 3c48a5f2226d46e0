#pragma once

#include "Instant.h"
#include "TodoItem.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// Which reminders are due at a moment, and when the next one is. Pure: the tasks, the time,
// the early-reminder lead and what was already shown go in; nothing is kept between calls.
namespace ReminderPlan {

// One reminder of one task: at its deadline, or `lead` before it. The key names the task,
// the deadline and the kind, so a new deadline is a new reminder and an old one stays shown.
QString key(const TodoItem &task, bool early);

struct Due {
    TodoItem task;
    bool early = false;
};

struct Outcome {
    // Reminders whose moment has just come: one notification each.
    QList<Due> onTime;
    // Deadlines that passed a while ago (while the app wasn't running, or arriving already
    // past through a refresh): one summary for all of them.
    QList<TodoItem> overdue;
    // Everything just handled, to be remembered as shown.
    QSet<QString> handled;
    // The next reminder still to come.
    std::optional<Instant> next;
};

// How late a reminder may come and still count as on time: a timer fires a little after
// its moment, a sleeping machine much later.
inline constexpr Seconds onTimeWindow{60};

// `pending` is the board; completed tasks have no reminders. A zero `lead` means none early.
Outcome check(const QList<TodoItem> &pending, Instant now, Seconds lead, const QSet<QString> &shown);

// Of the `shown` keys, those that still mean something for these tasks, completed ones
// included (a task reopened later doesn't remind again of a deadline already shown); the
// rest can go: deleted tasks, old deadlines and anything unreadable.
QSet<QString> stillLive(const QSet<QString> &shown, const QList<TodoItem> &tasks);

} // namespace ReminderPlan
