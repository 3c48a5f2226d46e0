#include "CommandSupport.h"
#include "Commands.h"
#include "TaskFormat.h"
#include "TodoStore.h"

int runMove(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Moves an open task directly before or after another one on the board."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("The task to move: its id or a unique prefix of it."));
    const QCommandLineOption before(QStringLiteral("before"), QStringLiteral("Put it directly before this task."),
                                    QStringLiteral("id"));
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Put it directly after this task."),
                                   QStringLiteral("id"));
    parser.addOptions({before, after});
    if (const auto exit = parseCommandLine(parser, QStringLiteral("move"), QStringLiteral("ID --before ID | --after ID"),
                                           arguments, out, err))
        return *exit;

    return runReporting(err, [&] {
        const QStringList ids = parser.positionalArguments();
        if (ids.size() != 1)
            throw CommandError{QStringLiteral("move: give exactly one task id to move")};
        if (parser.isSet(before) == parser.isSet(after))
            throw CommandError{QStringLiteral("move: give either --before ID or --after ID")};
        const bool placeAfter = parser.isSet(after);

        TodoStore store;
        requireLoaded(store);
        const TodoItem task = findTask(store, ids.first());
        const TodoItem target = findTask(store, parser.value(placeAfter ? after : before));
        // The board holds open tasks only; moving around a done one would silently do nothing.
        for (const TodoItem &named : {task, target}) {
            if (named.isCompleted())
                throw CommandError{QStringLiteral("move: task %1 is done, not on the board").arg(TaskFormat::shortId(named.id))};
        }
        store.movePending(task.id, target.id, placeAfter);
        out << TaskFormat::confirmation(QStringLiteral("moved"), task) << Qt::endl;
        return 0;
    });
}
