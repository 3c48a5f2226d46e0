#include "CommandSupport.h"
#include "Commands.h"
#include "TaskFormat.h"
#include "TodoStore.h"

int runAdd(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Adds a task at the top of the board."));
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("The task; several words are joined by spaces."));
    const QCommandLineOption priority(QStringLiteral("priority"), QStringLiteral("low, normal (default) or high."),
                                      QStringLiteral("priority"), QStringLiteral("normal"));
    const QCommandLineOption due(QStringLiteral("due"), QStringLiteral("Deadline in local time, e.g. 2026-12-24T18:00."),
                                 QStringLiteral("time"));
    parser.addOptions({priority, due});
    if (const auto done = parseCommandLine(parser, QStringLiteral("add"), QStringLiteral("[options] TEXT"), arguments, out, err))
        return *done;

    return runReporting(err, [&] {
        if (parser.positionalArguments().isEmpty())
            throw CommandError{QStringLiteral("add: missing the task's text")};
        const TodoPriority level = parsePriority(parser.value(priority));
        const std::optional<Instant> dueAt = parser.isSet(due) ? std::optional(parseLocalTime(parser.value(due))) : std::nullopt;
        TodoStore store;
        requireLoaded(store);
        const TodoItem task = store.add(parser.positionalArguments().join(u' '), level, dueAt);
        out << TaskFormat::confirmation(QStringLiteral("added"), task) << Qt::endl;
        return 0;
    });
}
