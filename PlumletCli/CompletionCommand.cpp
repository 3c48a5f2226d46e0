#include "CommandSupport.h"
#include "TaskFormat.h"
#include "TodoStore.h"

int runSetCompleted(const QString &name, bool completed, const QStringList &arguments, QTextStream &out,
                    QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(completed ? QStringLiteral("Marks a task as done.")
                                               : QStringLiteral("Puts a done task back on the board, where it was."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("The task's id or a unique prefix of it."));
    if (const auto exit = parseCommandLine(parser, name, QStringLiteral("ID"), arguments, out, err))
        return *exit;

    return runReporting(err, [&] {
        const QStringList ids = parser.positionalArguments();
        if (ids.size() != 1)
            throw CommandError{QStringLiteral("%1: give exactly one task id").arg(name)};
        TodoStore store;
        requireLoaded(store);
        const TodoItem task = findTask(store, ids.first());
        store.setCompleted(task.id, completed);
        out << TaskFormat::confirmation(completed ? QStringLiteral("done") : QStringLiteral("reopened"), task) << Qt::endl;
        return 0;
    });
}
