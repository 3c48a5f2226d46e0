/*
 * Changes the chosen fields of one task and keeps the others. Option values are parsed before the
 * store is opened, so a bad one is reported without loading the file. The edit is made on a copy
 * of the task, handed to the store in a single update, and the stored result is read back for the
 * report.
 */
#include "CommandSupport.h"
#include "Commands.h"
#include "TodoStore.h"

int runEdit(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Changes a task's text, priority or deadline."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("The task's id or a unique prefix of it."));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("The new text."), QStringLiteral("text"));
    const QCommandLineOption priority(QStringLiteral("priority"), QStringLiteral("low, normal or high."),
                                      QStringLiteral("priority"));
    const QCommandLineOption due(QStringLiteral("due"), QStringLiteral("New deadline in local time, e.g. 2026-12-24T18:00."),
                                 QStringLiteral("time"));
    const QCommandLineOption noDue(QStringLiteral("no-due"), QStringLiteral("Remove the deadline."));
    parser.addOptions({text, priority, due, noDue, jsonOption()});
    const Synopsis synopsis{QStringLiteral("edit"),
                            QStringLiteral("[--json] ID [--text T] [--priority P] [--due TIME | --no-due]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        const QStringList ids = parser.positionalArguments();
        if (ids.size() != 1)
            throw UsageError{QStringLiteral("edit: give exactly one task id")};
        if (parser.isSet(due) && parser.isSet(noDue))
            throw UsageError{QStringLiteral("edit: give either --due or --no-due")};
        // Tests whether options were given, not their values, so --text with an empty string
        // counts as a change.
        if (!parser.isSet(text) && !parser.isSet(priority) && !parser.isSet(due) && !parser.isSet(noDue))
            throw UsageError{QStringLiteral("edit: nothing to change (give --text, --priority, --due or --no-due)")};
        // `normal` only fills the variable; it is used further down only when --priority was
        // given.
        const TodoPriority newPriority =
            parser.isSet(priority) ? parsePriority(parser.value(priority)) : TodoPriority::normal;
        const std::optional<Instant> newDue =
            parser.isSet(due) ? std::optional(parseLocalTime(parser.value(due))) : std::nullopt;

        TodoStore store;
        requireLoaded(store);
        TodoItem task = findTask(store, ids.first());
        if (parser.isSet(text))
            task.text = parser.value(text);
        if (parser.isSet(priority))
            task.priority = newPriority;
        // With neither option the copy keeps the deadline it was found with; an empty newDue alone
        // doesn't mean removal.
        if (newDue)
            task.dueAt = newDue;
        else if (parser.isSet(noDue))
            task.dueAt.reset();
        // update takes all three fields, so the unchanged ones are passed as they were found.
        store.update(task.id, task.text, task.priority, task.dueAt);
        reportTask(parser, QStringLiteral("updated"), storedTask(store, task.id), true, out, err);
        return ExitStatus::success;
    });
}
