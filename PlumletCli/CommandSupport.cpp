/*
 * The shared steps of the subcommands: parse the options, run the body, look up a task, report it.
 * parseCommandLine comes first and may already end the command; the body then runs inside
 * runReporting, which turns what the helpers throw into error lines and an exit status. The
 * helpers that throw therefore have to be called from within that body.
 */
#include "CommandSupport.h"

#include "CliLanguage.h"
#include "IsoTime.h"
#include "Storage/Archive.h"
#include "TaskFormat.h"
#include "TodoStore.h"
#include "Uuid.h"

#include <QRegularExpression>
#include <unicode/timezone.h>

QString Synopsis::line() const
{
    return QStringLiteral("usage: tuvelle-cli %1 %2").arg(name, arguments);
}

QCommandLineOption jsonOption()
{
    return QCommandLineOption(QStringLiteral("json"),
                              QStringLiteral("Print the task as one JSON object, in the form of 'list --json'."));
}

std::optional<int> parseCommandLine(QCommandLineParser &parser, const Synopsis &synopsis,
                                    const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Added here for every caller, so a subcommand must not add a "help" option of its own.
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("Show this help."));
    parser.addOption(help);
    // QCommandLineParser skips the first entry as the program's name; without it the first real
    // argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("tuvelle-cli")} + arguments))
        return reportUsageError(QStringLiteral("%1: %2").arg(synopsis.name, parser.errorText()), synopsis.line(), err);
    if (parser.isSet(help)) {
        // Qt's help starts with a usage line built from argv[0]; ours names the subcommand.
        QString text = parser.helpText();
        // Drops the first line. Without a line break indexOf gives -1, so mid(0) keeps the whole
        // text.
        text = text.mid(text.indexOf(u'\n') + 1);
        out << synopsis.line() << "\n" << text;
        out.flush();
        return ExitStatus::success;
    }
    return std::nullopt;
}

int reportUsageError(const QString &message, const QString &usage, QTextStream &err)
{
    err << TaskFormat::errorLine(message) << "\n" << usage << "\n";
    err.flush();
    return ExitStatus::usage;
}

int runReporting(const Synopsis &synopsis, QTextStream &err, const std::function<int()> &body)
{
    try {
        // UsageError and CommandError don't derive from std::exception, so each needs its own
        // handler. Only UsageError returns from its handler; the other two fall through to the
        // failure status.
        return body();
    } catch (const UsageError &error) {
        return reportUsageError(error.message, synopsis.line(), err);
    } catch (const CommandError &error) {
        err << TaskFormat::errorLine(error.message) << Qt::endl;
    } catch (const std::exception &error) {
        // Storage and sync failures and anything unforeseen: one line in the user's language.
        err << TaskFormat::errorLine(error, cliLanguage()) << Qt::endl;
    }
    return ExitStatus::failure;
}

void requireLoaded(const TodoStore &store)
{
    if (store.loadIssue())
        throw *store.loadIssue();
}

TodoItem findTask(const TodoStore &store, const QString &idOrPrefix)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Fa-f-]+$"));
    const QString prefix = idOrPrefix.toUpper();
    // Hyphens don't count towards the four digits: "ab-cd" has 5 characters less 1 hyphen and
    // passes, "a-b-c" has 3 digits and is refused.
    const qsizetype digits = prefix.size() - prefix.count(u'-');
    if (!idPattern.match(prefix).hasMatch() || digits < 4)
        throw UsageError{QStringLiteral("'%1' is not a task id (give at least 4 hex digits)").arg(idOrPrefix)};
    QList<TodoItem> matches;
    for (const TodoItem &task : store.items()) {
        // The prefix was upper-cased above to meet the canonical text, and its hyphens must stand
        // where that text has them.
        if (QString::fromLatin1(Uuid::canonicalText(task.id)).startsWith(prefix))
            matches.append(task);
    }
    if (matches.isEmpty())
        throw CommandError{QStringLiteral("no task with id '%1' in %2").arg(idOrPrefix, store.fileURL())};
    // A prefix that fits several tasks changes none of them; the message lists their short ids so
    // the user can type more digits.
    if (matches.size() > 1) {
        QStringList ids;
        for (const TodoItem &task : std::as_const(matches))
            ids.append(TaskFormat::shortId(task.id));
        throw CommandError{QStringLiteral("id '%1' is ambiguous: it matches %2").arg(idOrPrefix, ids.join(u", "))};
    }
    return matches.first();
}

TodoItem storedTask(const TodoStore &store, const QUuid &id)
{
    for (const TodoItem &task : store.items()) {
        if (task.id == id)
            return task;
    }
    // Reached when the id is no longer among the store's items.
    throw StorageError::missingItem();
}

Instant parseLocalTime(const QString &text)
{
    // A deadline on the command line is a plain wall time: no zone, no fraction of a second.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(?::\\d{2})?$"));
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    QString reason;
    // The shape is checked first because it is narrower than ISO time: "2026-12-24T18:00Z" never
    // reaches parseIsoTime. Both kinds of refusal give the same message, so `reason` isn't shown.
    const std::optional<Instant> instant =
        shape.match(text).hasMatch() ? parseIsoTime(text, *zone, reason) : std::nullopt;
    if (!instant)
        throw UsageError{QStringLiteral("'%1' is not a local time like 2026-12-24T18:00").arg(text)};
    return *instant;
}

TodoPriority parsePriority(const QString &text)
{
    const auto priority = Priority::fromRawValue(text);
    if (!priority)
        throw UsageError{QStringLiteral("'%1' is not a priority (low, normal or high)").arg(text)};
    return *priority;
}

void reportTask(const QCommandLineParser &parser, const QString &verb, const TodoItem &task, bool changed,
                QTextStream &out, QTextStream &err)
{
    const QString line = TaskFormat::confirmation(verb, task);
    if (!parser.isSet(QStringLiteral("json"))) {
        out << line << Qt::endl;
        return;
    }
    out << TaskFormat::json(encodeTask(task)) << Qt::endl;
    if (!changed)
        err << TaskFormat::errorLine(line) << Qt::endl;
}
