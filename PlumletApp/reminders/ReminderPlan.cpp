#include "reminders/ReminderPlan.h"

#include "Uuid.h"

#include <cmath>

namespace ReminderPlan {

QString key(const TodoItem &task, bool early)
{
    const auto milliseconds = qint64(std::llround(secondsSince1970(task.dueAt.value_or(Instant{})) * 1000.0));
    return QStringLiteral("%1@%2%3")
        .arg(QString::fromLatin1(Uuid::canonicalText(task.id)))
        .arg(milliseconds)
        .arg(early ? QStringLiteral("-early") : QString());
}

Outcome check(const QList<TodoItem> &pending, Instant now, Seconds lead, const QSet<QString> &shown)
{
    Outcome outcome;
    const auto consider = [&outcome](Instant moment) {
        if (!outcome.next || moment < *outcome.next)
            outcome.next = moment;
    };
    for (const TodoItem &task : pending) {
        if (!task.dueAt || task.isCompleted())
            continue;
        const Instant due = *task.dueAt;
        const QString atDeadline = key(task, false);
        const QString early = key(task, true);
        if (shown.contains(atDeadline))
            continue;
        if (due <= now) {
            if (now - due <= onTimeWindow)
                outcome.onTime.append({task, false});
            else
                outcome.overdue.append(task);
            // The early reminder has nothing left to say once the deadline is here.
            outcome.handled << atDeadline << early;
            continue;
        }
        consider(due);
        if (lead <= Seconds::zero() || shown.contains(early))
            continue;
        // An early reminder found late still comes: the deadline is ahead, so it still helps.
        if (due - lead <= now) {
            outcome.onTime.append({task, true});
            outcome.handled << early;
        } else {
            consider(due - lead);
        }
    }
    return outcome;
}

QSet<QString> liveKeys(const QList<TodoItem> &tasks)
{
    QSet<QString> keys;
    for (const TodoItem &task : tasks) {
        if (task.dueAt)
            keys << key(task, false) << key(task, true);
    }
    return keys;
}

} // namespace ReminderPlan
