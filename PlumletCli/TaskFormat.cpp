#include "TaskFormat.h"

#include "StorageError.h"
#include "Uuid.h"

#include <QDateTime>
#include <cmath>

namespace TaskFormat {

namespace {

QString localIso(Instant instant)
{
    const auto milliseconds = static_cast<qint64>(std::llround(secondsSince1970(instant) * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

// A task's inner line breaks would split its row in two.
QString singleLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

QString priorityMarker(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::high:
        return QStringLiteral("!");
    case TodoPriority::low:
        return QStringLiteral("-");
    case TodoPriority::normal:
        break;
    }
    return QStringLiteral(" ");
}

} // namespace

QString shortId(const QUuid &id)
{
    return QString::fromLatin1(Uuid::canonicalText(id).left(8));
}

QString taskLine(const TodoItem &task)
{
    const QString when = task.dueAt ? QStringLiteral("due ") + localIso(*task.dueAt)
                                    : QStringLiteral("created ") + localIso(task.createdAt);
    return QStringLiteral("%1  %2 %3  %4  (%5)")
        .arg(shortId(task.id), task.isCompleted() ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
             priorityMarker(task.priority), singleLine(task.text), when);
}

QString confirmation(const QString &verb, const TodoItem &task)
{
    return QStringLiteral("%1 %2  %3").arg(verb, shortId(task.id), singleLine(task.text));
}

QString errorLine(const QString &message)
{
    return QStringLiteral("tuvelle-cli: ") + singleLine(message);
}

QString errorLine(const StorageError &error)
{
    return errorLine(error.description());
}

} // namespace TaskFormat
