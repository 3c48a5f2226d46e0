/*
 * Turns a command line into one stored task and reports it. The options and the text are read
 * before the store is opened, so a usage mistake ends the command without touching the data file.
 * The deadline comes from --due, from the text itself, or is left empty.
 */
#include "CliLanguage.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DeadlineParser/DeadlineParser.h"
#include "DeadlineParser/UserCalendar.h"

#include <unicode/calendar.h>
#include "Language/NoteLanguage.h"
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
    const QCommandLineOption noDue(QStringLiteral("no-due"),
                                   QStringLiteral("No deadline, even when the text names one."));
    parser.addOptions({priority, due, noDue, jsonOption()});
    const Synopsis synopsis{QStringLiteral("add"), QStringLiteral("[options] TEXT")};
    if (const auto done = parseCommandLine(parser, synopsis, arguments, out, err))
        return *done;

    return runReporting(synopsis, err, [&] {
        if (parser.positionalArguments().isEmpty())
            throw UsageError{QStringLiteral("add: missing the task's text")};
        // The option's default value, "normal", goes through the same parsing, so a missing
        // --priority needs no case of its own.
        const TodoPriority level = parsePriority(parser.value(priority));
        if (parser.isSet(due) && parser.isSet(noDue))
            throw UsageError{QStringLiteral("add: --due and --no-due exclude each other")};
        const QString text = parser.positionalArguments().join(u' ');
        // Like the app's quick-add field: a deadline written in the text counts unless told otherwise.
        const bool recognise = !parser.isSet(due) && !parser.isSet(noDue);
        // Stays empty with --no-due, and also when the text names no deadline.
        std::optional<Instant> dueAt;
        if (parser.isSet(due))
            dueAt = parseLocalTime(parser.value(due));
        else if (recognise)
            dueAt = DeadlineParser::infer(text, currentInstant(), *userCalendar());
        TodoStore store;
        requireLoaded(store);
        // The text is passed on whole, including the words a deadline was read from.
        const TodoItem task = store.add(text, level, dueAt);
        reportTask(parser, QStringLiteral("added"), task, true, out, err);
        // Said only for a deadline read from the text, since the user didn't state it as an option
        // and should see how it was understood. With --json the line is left out, so the output
        // stays one object.
        if (recognise && task.dueAt && !parser.isSet(QStringLiteral("json"))) {
            const NoteLanguage &language = cliLanguage();
            out << language.format(QStringLiteral("识别到截止时间：%@"), language.date(*task.dueAt, true)) << Qt::endl;
        }
        return ExitStatus::success;
    });
}
