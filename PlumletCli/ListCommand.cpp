/*
 * Picks a set of tasks from the store, narrows it by an optional text search, and prints it as
 * JSON or as one text line per task. The state options choose the source list, and that list's
 * order carries through to the output. Without a state option the pending tasks are listed.
 */
#include "Storage/Archive.h"
#include "CliLanguage.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "TaskFormat.h"
#include "Search/TaskSearch.h"
#include "TodoStore.h"

int runList(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists tasks: the open ones in board order, or done or all ones newest first."));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("Open tasks in board order (default)."));
    const QCommandLineOption done(QStringLiteral("done"), QStringLiteral("Completed tasks, newest first."));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Every task, newest first."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print a JSON array of the file's task objects."));
    const QCommandLineOption grep(QStringLiteral("grep"),
                                  QStringLiteral("Only tasks whose text holds every word of this, ignoring case, accents, "
                                                 "full or half width and Simplified or Traditional Chinese forms."),
                                  QStringLiteral("text"));
    parser.addOptions({open, done, all, json, grep});
    const Synopsis synopsis{QStringLiteral("list"), QStringLiteral("[--open | --done | --all] [--grep TEXT] [--json]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        if (!parser.positionalArguments().isEmpty())
            throw UsageError{QStringLiteral("list: unexpected argument '%1'").arg(parser.positionalArguments().first())};
        // Each set option counts as 1, so a sum above 1 means that options conflict. A sum of 0 is
        // fine and falls through to the open tasks.
        if (int(parser.isSet(open)) + int(parser.isSet(done)) + int(parser.isSet(all)) > 1)
            throw UsageError{QStringLiteral("list: give only one of --open, --done and --all")};
        TodoStore store;
        requireLoaded(store);
        QList<TodoItem> tasks;
        if (parser.isSet(all)) {
            tasks = store.items();
        } else if (parser.isSet(done)) {
            // Filtering the full list keeps its order, so --done shows tasks in the same relative
            // order as --all.
            for (const TodoItem &task : store.items()) {
                if (task.isCompleted())
                    tasks.append(task);
            }
        } else {
            tasks = store.pendingItems();
        }
        // The search runs on the list already chosen, so --grep combines with any of the state
        // options and with --json.
        if (parser.isSet(grep))
            tasks = TaskSearch().filter(tasks, parser.value(grep));
        if (parser.isSet(json)) {
            out << TaskFormat::json(encodeTasks(tasks)) << Qt::endl;
            return ExitStatus::success;
        }
        // Read once, so that all lines are worded relative to the same moment even if printing
        // crosses a minute or midnight.
        const Instant now = currentInstant();
        // as_const keeps the loop from detaching the list, which may still share its data with the
        // store.
        for (const TodoItem &task : std::as_const(tasks))
            out << TaskFormat::taskLine(task, cliLanguage(), now) << '\n';
        // The lines end in a plain newline, which doesn't flush, so the buffer is pushed out once
        // at the end.
        out.flush();
        return ExitStatus::success;
    });
}
