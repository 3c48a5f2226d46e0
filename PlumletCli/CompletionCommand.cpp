/*
 * Finds one task, compares its state with the wanted one and changes it only if they differ.
 * `completed` picks the direction and the wording, so both commands share their checks and their
 * output.
 */
#include "CommandSupport.h"
#include "TodoStore.h"

int runSetCompleted(const QString &name, bool completed, const QStringList &arguments, QTextStream &out,
                    QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(completed ? QStringLiteral("Marks a task as done.")
                                               : QStringLiteral("Puts a done task back on the board, where it was."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("The task's id or a unique prefix of it."));
    parser.addOption(jsonOption());
    const Synopsis synopsis{name, QStringLiteral("[--json] ID")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        const QStringList ids = parser.positionalArguments();
        if (ids.size() != 1)
            throw UsageError{QStringLiteral("%1: give exactly one task id").arg(name)};
        TodoStore store;
        requireLoaded(store);
        const TodoItem task = findTask(store, ids.first());
        // Marking a done task done again would move its completion time: say so instead.
        if (task.isCompleted() == completed) {
            // A task already in the wanted state is a success, so a script can repeat the command
            // without handling an error.
            reportTask(parser, completed ? QStringLiteral("already done") : QStringLiteral("already open"), task, false,
                       out, err);
            return ExitStatus::success;
        }
        store.setCompleted(task.id, completed);
        // `task` is a copy taken before the change, so the task is read again to report its new
        // state.
        reportTask(parser, completed ? QStringLiteral("done") : QStringLiteral("reopened"), storedTask(store, task.id),
                   true, out, err);
        return ExitStatus::success;
    });
}
