#include "TaskFormat.h"

#include "Language/NoteLanguage.h"
#include "Storage/StorageError.h"
#include "Uuid.h"

namespace TaskFormat {

namespace {

// Characters a terminal acts on or reorders a line by, rather than showing them.
bool needsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x2028 || c == 0x2029;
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

QString visible(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (!needsEscape(unit)) {
            shown.append(c);
        } else if (unit == u'\t') {
            shown.append(QLatin1String("\\t"));
        } else if (unit == u'\n') {
            shown.append(QLatin1String("\\n"));
        } else if (unit == u'\r') {
            shown.append(QLatin1String("\\r"));
        } else if (unit <= 0xFF) {
            shown.append(QStringLiteral("\\x%1").arg(unsigned(unit), 2, 16, QLatin1Char('0')));
        } else {
            shown.append(QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0')));
        }
    }
    return shown;
}

QString json(const QByteArray &utf8)
{
    // JSON already escapes C0 inside strings, and its own line breaks stay. The other
    // characters can only stand inside strings (the structure is ASCII), where a \u escape
    // reads back as the same character.
    const QString text = QString::fromUtf8(utf8);
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && needsEscape(c.unicode()))
            // Upper-case digits, as the data file's own escapes are written.
            shown.append(QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        else
            shown.append(c);
    }
    return shown;
}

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
             priorityMarker(task.priority), visible(task.text), when);
}

QString confirmation(const QString &verb, const TodoItem &task)
{
    return QStringLiteral("%1 %2  %3").arg(verb, shortId(task.id), visible(task.text));
}

QString errorLine(const QString &message)
{
    return QStringLiteral("tuvelle-cli: ") + visible(message);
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
