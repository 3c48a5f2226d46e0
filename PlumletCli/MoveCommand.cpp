/*
 * Moves one open task next to another on the board. Both ids are resolved against the loaded
 * store, completed tasks are refused, and a move that would change nothing is reported without
 * touching the store. Otherwise the store does the move, and the task is looked up again for the
 * report.
 */
#include "CommandSupport.h"
#include "Commands.h"
#include "TaskFormat.h"
#include "TodoStore.h"

namespace {

// Whether `task` already stands directly before or after `target` on the board, or is it.
bool alreadyInPlace(const TodoStore &store, const QUuid &task, const QUuid &target, bool after)
{
    // A task placed before or after itself counts as in place, so the caller never asks the store
    // for such a move.
    if (task == target)
        return true;
    const QList<TodoItem> &board = store.pendingItems();
    for (qsizetype i = 0; i < board.size(); ++i) {
        if (board[i].id == target) {
            // On a board A, B, C with target B at index 1, "after" looks at index 2 and "before"
            // at index 0. For target A, "before" gives -1, which the range check turns into false:
            // nothing stands there, so a move is needed.
            const qsizetype neighbour = after ? i + 1 : i - 1;
            return neighbour >= 0 && neighbour < board.size() && board[neighbour].id == task;
        }
    }
    return false;
}

} // namespace

int runMove(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Moves an open task directly before or after another one on the board."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("The task to move: its id or a unique prefix of it."));
    const QCommandLineOption before(QStringLiteral("before"), QStringLiteral("Put it directly before this task."),
                                    QStringLiteral("id"));
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Put it directly after this task."),
                                   QStringLiteral("id"));
    parser.addOptions({before, after, jsonOption()});
    const Synopsis synopsis{QStringLiteral("move"), QStringLiteral("[--json] ID --before ID | --after ID")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        const QStringList ids = parser.positionalArguments();
        if (ids.size() != 1)
            throw UsageError{QStringLiteral("move: give exactly one task id to move")};
        // Equal means that both options were given or neither was; exactly one must be.
        if (parser.isSet(before) == parser.isSet(after))
            throw UsageError{QStringLiteral("move: give either --before ID or --after ID")};
        const bool placeAfter = parser.isSet(after);

        TodoStore store;
        requireLoaded(store);
        const TodoItem task = findTask(store, ids.first());
        const TodoItem target = findTask(store, parser.value(placeAfter ? after : before));
        // The board holds open tasks only; moving around a done one would silently do nothing.
        for (const TodoItem &named : {task, target}) {
            // This comes before the in-place check, so a done task named as both task and target
            // is an error, not "already in place".
            if (named.isCompleted())
                throw CommandError{QStringLiteral("move: task %1 is done, not on the board").arg(TaskFormat::shortId(named.id))};
        }
        if (alreadyInPlace(store, task.id, target.id, placeAfter)) {
            reportTask(parser, QStringLiteral("already in place"), task, false, out, err);
            return ExitStatus::success;
        }
        store.movePending(task.id, target.id, placeAfter);
        // `task` is a copy taken before the move, so the report uses the entry as the store holds
        // it now.
        reportTask(parser, QStringLiteral("moved"), storedTask(store, task.id), true, out, err);
        return ExitStatus::success;
    });
}
