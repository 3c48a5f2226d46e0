#include "TaskFormat.h"

#include "Language/NoteLanguage.h"
#include "Storage/StorageError.h"
#include "Uuid.h"

namespace TaskFormat {

namespace {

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

QString taskLine(const TodoItem &task, const NoteLanguage &language, Instant now)
{
    const auto dated = [&language](const char *key, Instant instant) {
        return language.t(QString::fromUtf8(key)) + u' ' + language.date(instant, true);
    };
    QStringList dates{dated("创建", task.createdAt)};
    if (task.dueAt)
        dates << dated("截止", *task.dueAt);
    if (task.completedAt)
        dates << dated("完成", *task.completedAt);
    else if (task.dueAt)
        dates << language.deadline(*task.dueAt, now);
    const QString when = dates.join(QStringLiteral(" · "));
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

QString errorLine(const std::exception &error, const NoteLanguage &language)
{
    // Unlike the window, a terminal is where people debug a broken file: keep what failed.
    const auto *storage = dynamic_cast<const StorageError *>(&error);
    if (storage && !storage->payload().isEmpty())
        return errorLine(language.error(error) + QStringLiteral(" (") + storage->payload() + u')');
    return errorLine(language.error(error));
}

} // namespace TaskFormat
