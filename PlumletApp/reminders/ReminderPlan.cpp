/*
 * Works out from the tasks, the time and the keys already shown which reminders to show now and
 * when to look next. A key is text made of id, "@" and the deadline in milliseconds, plus "-early"
 * for the early kind; `read` takes back only what `key` writes, so the two must change together.
 * Since no state is kept here, the caller has to add `handled` to its record, or the same
 * reminders come up at the next look.
 */
#include "reminders/ReminderPlan.h"

#include "Uuid.h"

#include <QHash>
#include <cmath>

namespace ReminderPlan {

namespace {

const QLatin1String earlyMark("-early");

qint64 deadlineMilliseconds(const TodoItem &task)
{
    // Rounded rather than cut: 12.344999999 seconds gives 12345, not 12344, so a tiny
    // floating-point error doesn't turn one deadline into two keys.
    return qint64(std::llround(secondsSince1970(task.dueAt.value_or(Instant{})) * 1000.0));
}

// A key read back: which task, which deadline, which kind.
struct Reminder {
    QUuid id;
    qint64 milliseconds = 0;
    bool early = false;

    friend bool operator==(const Reminder &, const Reminder &) = default;
    friend size_t qHash(const Reminder &reminder, size_t seed = 0)
    {
        return qHashMulti(seed, reminder.id, reminder.milliseconds, reminder.early);
    }
};

std::optional<Reminder> read(const QString &key)
{
    const qsizetype at = key.indexOf(u'@');
    if (at < 0)
        return std::nullopt;
    const std::optional<QUuid> id = Uuid::fromCanonical(key.left(at).toStdString());
    QStringView rest = QStringView(key).mid(at + 1);
    const bool early = rest.endsWith(earlyMark);
    if (early)
        rest.chop(earlyMark.size());
    bool number = false;
    // The number is written out again and compared below, because toLongLong also accepts "007",
    // which `key` never writes.
    const qint64 milliseconds = rest.toLongLong(&number);
    // Only a key exactly as `key` writes it names a reminder.
    if (!id || !number || rest != QString::number(milliseconds))
        return std::nullopt;
    return Reminder{*id, milliseconds, early};
}

// The shown keys read once per look, so the tasks are matched without making a text each.
QSet<Reminder> readAll(const QSet<QString> &keys)
{
    QSet<Reminder> reminders;
    reminders.reserve(keys.size());
    for (const QString &shownKey : keys) {
        if (const std::optional<Reminder> reminder = read(shownKey))
            reminders.insert(*reminder);
    }
    return reminders;
}

} // namespace

QString key(const TodoItem &task, bool early)
{
    QString text = QString::fromLatin1(Uuid::canonicalText(task.id));
    text += u'@';
    text += QString::number(deadlineMilliseconds(task));
    if (early)
        text += earlyMark;
    return text;
}

Outcome check(const QList<TodoItem> &pending, Instant now, Seconds lead, const QSet<QString> &shown)
{
    Outcome outcome;
    const QSet<Reminder> shownReminders = readAll(shown);
    const auto wasShown = [&shownReminders](const TodoItem &task, bool early) {
        return !shownReminders.isEmpty() && shownReminders.contains({task.id, deadlineMilliseconds(task), early});
    };
    const auto consider = [&outcome](Instant moment) {
        if (!outcome.next || moment < *outcome.next)
            outcome.next = moment;
    };
    for (const TodoItem &task : pending) {
        // Once the deadline's own reminder was shown, its early one is skipped too.
        if (!task.dueAt || task.isCompleted() || wasShown(task, false))
            continue;
        const Instant due = *task.dueAt;
        if (due <= now) {
            // The window includes its end: a 10:00:00 deadline seen at 10:01:00 still gets its own
            // notice, one second later it joins the overdue ones.
            if (now - due <= onTimeWindow)
                outcome.onTime.append({task, false});
            else
                outcome.overdue.append(task);
            // The early reminder has nothing left to say once the deadline is here.
            outcome.handled << key(task, false) << key(task, true);
            continue;
        }
        // Planned even when the early reminder was already shown, since the deadline still needs
        // its own.
        consider(due);
        if (lead <= Seconds::zero() || wasShown(task, true))
            continue;
        // An early reminder found late still comes: the deadline is ahead, so it still helps.
        if (due - lead <= now) {
            outcome.onTime.append({task, true});
            outcome.handled << key(task, true);
        } else {
            // With a 10:00 deadline, a 15-minute lead and the time at 9:30, `next` moves from
            // 10:00 to 9:45.
            consider(due - lead);
        }
    }
    return outcome;
}

QSet<QString> stillLive(const QSet<QString> &shown, const QList<TodoItem> &tasks)
{
    if (shown.isEmpty())
        return shown;
    QHash<QUuid, qint64> deadlines;
    deadlines.reserve(tasks.size());
    for (const TodoItem &task : tasks) {
        if (task.dueAt)
            deadlines.insert(task.id, deadlineMilliseconds(task));
    }
    QSet<QString> live;
    for (const QString &shownKey : shown) {
        const std::optional<Reminder> reminder = read(shownKey);
        // An unreadable key gets the end iterator, so the test below stops before it reads the
        // empty `reminder`.
        const auto deadline = reminder ? deadlines.constFind(reminder->id) : deadlines.cend();
        if (deadline != deadlines.cend() && *deadline == reminder->milliseconds)
            live.insert(shownKey);
    }
    return live;
}

} // namespace ReminderPlan
