#include "TodoTxt.h"

#include "RemoteUid.h"
#include "TaskVTodo.h"
#include "Uuid.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QDateTime localTime(Instant instant)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970(instant) * 1000)));
}

Instant startOf(const QDate &date)
{
    return instantFromSeconds(date.startOfDay().toMSecsSinceEpoch() / 1000.0);
}

QString dateOf(Instant instant)
{
    return localTime(instant).date().toString(dateFormat);
}

// A deadline at the end of a day (the start of the next) is written as that day, as todo.txt
// tools expect; any other time in full.
QString dueText(Instant due)
{
    const QDateTime local = localTime(due);
    // Local midnight on 12 June is written as 2025-06-11, and `dueFrom` adds the day again. The
    // test on whole seconds keeps a moment just after midnight from passing as a plain day.
    if (local.time() == QTime(0, 0) && secondsSince1970(due) == std::floor(secondsSince1970(due)))
        return local.date().addDays(-1).toString(dateFormat);
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(secondsSince1970(due))), Qt::UTC).toString(Qt::ISODate);
}

// A bare date has to be tried first, because the ISO parser would take it as a local midnight. A
// time without a zone or offset is refused, as it would mean another moment on another machine.
std::optional<Instant> dueFrom(const QString &text)
{
    const QDate date = QDate::fromString(text, dateFormat);
    if (date.isValid())
        return startOf(date.addDays(1));
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (time.isValid() && time.timeSpec() != Qt::LocalTime)
        return instantFromSeconds(time.toMSecsSinceEpoch() / 1000.0);
    return std::nullopt;
}

// Past the last word or not a date: both give an invalid date, so callers need no range check.
QDate dateToken(const QStringList &words, qsizetype at)
{
    return at < words.size() ? QDate::fromString(words[at], dateFormat) : QDate();
}

TodoPriority priorityFrom(QChar letter)
{
    if (letter == u'A')
        return TodoPriority::high;
    if (letter == u'B')
        return TodoPriority::normal;
    return TodoPriority::low;
}

// Normal priority has no letter of its own here; `write` calls this only for high and low.
QString priorityLetter(TodoPriority priority)
{
    return priority == TodoPriority::high ? QStringLiteral("A") : QStringLiteral("C");
}

} // namespace

namespace TodoTxt {

QByteArray write(const QList<TodoItem> &tasks)
{
    QByteArray text;
    for (const TodoItem &task : tasks) {
        QStringList words;
        // A done line starts with "x" instead of a priority mark, so its priority moves to a pri:
        // tag further down.
        if (task.completedAt)
            words << QStringLiteral("x") << dateOf(*task.completedAt);
        else if (task.priority != TodoPriority::normal)
            words << QStringLiteral("(%1)").arg(priorityLetter(task.priority));
        words << dateOf(task.createdAt);
        // One task, one line.
        words << task.text.simplified();
        if (task.dueAt)
            words << QStringLiteral("due:") + dueText(*task.dueAt);
        if (task.completedAt && task.priority != TodoPriority::normal)
            words << QStringLiteral("pri:") + priorityLetter(task.priority);
        words << QStringLiteral("id:") + RemoteUid::forTask(task.id);
        text += words.join(u' ').toUtf8() + '\n';
    }
    return text;
}

QList<TodoItem> read(const QByteArray &text, Instant now, QStringList &skipped)
{
    static const QRegularExpression priorityMark(QStringLiteral("^\\(([A-Z])\\)$"));
    QList<TodoItem> tasks;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        // Trimming also removes the "\r" of files with Windows line ends.
        const QString line = QString::fromUtf8(lines[number]).trimmed();
        if (line.isEmpty())
            continue;
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        TodoItem task;
        task.createdAt = now;
        qsizetype at = 0;
        // "x 2025-06-11 2025-06-10 Call" is done on the 11th and created on the 10th. A single
        // date after "x" counts as the completion date, and the creation time stays `now`.
        if (words[0] == QLatin1String("x")) {
            const QDate done = dateToken(words, 1);
            task.completedAt = done.isValid() ? startOf(done) : now;
            at = done.isValid() ? 2 : 1;
        } else if (const auto mark = priorityMark.match(words[0]); mark.hasMatch()) {
            task.priority = priorityFrom(mark.captured(1).at(0));
            at = 1;
        }
        if (const QDate created = dateToken(words, at); created.isValid()) {
            task.createdAt = startOf(created);
            ++at;
        }
        QStringList kept;
        std::optional<QUuid> id;
        for (; at < words.size(); ++at) {
            const QString &word = words[at];
            // Tags may stand anywhere among the words. A due: that can't be read falls through to
            // the last branch and stays in the text, so nothing the user typed is lost.
            if (word.startsWith(QLatin1String("due:")) && dueFrom(word.mid(4))) {
                task.dueAt = dueFrom(word.mid(4));
            } else if (word.startsWith(QLatin1String("id:"))) {
                const QByteArray idText = word.mid(3).toLatin1();
                id = Uuid::fromCanonical(std::string_view(idText.constData(), idText.size()));
                if (!id)
                    kept << word;
            } else if (word.startsWith(QLatin1String("pri:")) && word.size() == 5 && word[4].isUpper()) {
                task.priority = priorityFrom(word[4]);
            } else {
                kept << word;
            }
        }
        task.text = kept.join(u' ');
        if (task.text.isEmpty()) {
            // Line numbers count from 1 and include blank lines, as an editor shows them.
            skipped << QStringLiteral("line %1 holds no task text").arg(number + 1);
            continue;
        }
        // As long as a calendar's summary may be: a whole file without line breaks is no task.
        if (task.text.size() > TaskVTodo::maxSummaryLength) {
            skipped << QStringLiteral("line %1 holds a task of %2 characters").arg(number + 1).arg(task.text.size());
            continue;
        }
        // Without an id: tag the whole trimmed line goes into the id, marks and dates included, so
        // editing any part of it makes a different task on the next import.
        task.id = id.value_or(RemoteUid::taskId(line));
        tasks.append(task);
    }
    return tasks;
}

} // namespace TodoTxt
