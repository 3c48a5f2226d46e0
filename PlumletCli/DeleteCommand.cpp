/*
 * Deletes either the tasks named by id or the completed ones before a cutoff, then reports what
 * the store says it removed. Both ways end in the same list of removed tasks, so the output code
 * is shared. Ids and cutoff are worked out in full before the store is asked to remove anything.
 */
#include "CliLanguage.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "TaskFormat.h"
#include "TodoStore.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

// "2026-12-01" means the start of that local day; a local time is taken as it is.
Instant cutoffFrom(const QString &text)
{
    static const QRegularExpression dayShape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!dayShape.match(text).hasMatch())
        return parseLocalTime(text);
    // The pattern checks only the digits' places: 2026-02-30 passes it but is no valid day.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        throw UsageError{QStringLiteral("'%1' is not a date like 2026-12-01").arg(text)};
    // startOfDay uses local time and gives the day's first existing moment, even where a clock
    // change skips midnight. Dividing by 1000.0 turns milliseconds into seconds without integer
    // rounding.
    return instantFromSeconds(double(day.startOfDay().toMSecsSinceEpoch()) / 1000.0);
}

} // namespace

int runDelete(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Deletes tasks: the ones named, or every task completed before a day."));
    parser.addPositionalArgument(QStringLiteral("id"), QStringLiteral("A task's id or a unique prefix of it; several may be given."));
    const QCommandLineOption doneBefore(QStringLiteral("done-before"),
                                        QStringLiteral("Delete every task completed before this local date or time, "
                                                       "e.g. 2026-12-01 or 2026-12-01T09:00."),
                                        QStringLiteral("date"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the deleted tasks as a JSON array."));
    parser.addOptions({doneBefore, json});
    const Synopsis synopsis{QStringLiteral("delete"), QStringLiteral("ID... | --done-before DATE [--json]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        const QStringList ids = parser.positionalArguments();
        // Equal means both or neither were given: with ids and the option it is true == true, with
        // nothing it is false == false.
        if (parser.isSet(doneBefore) == !ids.isEmpty())
            throw UsageError{QStringLiteral("delete: give task ids or --done-before, one of the two")};
        TodoStore store;
        requireLoaded(store);
        QList<RemovedTask> removed;
        if (parser.isSet(doneBefore)) {
            removed = store.removeCompletedBefore(cutoffFrom(parser.value(doneBefore)));
        } else {
            QList<QUuid> chosen;
            // Every id is looked up before the removal, so one that is unknown or ambiguous throws
            // while all tasks are still there.
            for (const QString &id : ids)
                chosen.append(findTask(store, id).id);
            removed = store.remove(chosen);
        }
        QList<TodoItem> tasks;
        for (const RemovedTask &entry : std::as_const(removed))
            tasks.append(entry.task);
        if (parser.isSet(json)) {
            out << TaskFormat::json(encodeTasks(tasks)) << Qt::endl;
            return ExitStatus::success;
        }
        for (const TodoItem &task : std::as_const(tasks))
            out << TaskFormat::confirmation(QStringLiteral("deleted"), task) << '\n';
        // The total is printed even when it is 0, so a cutoff that matched nothing still gets an
        // answer.
        if (parser.isSet(doneBefore))
            out << QStringLiteral("%1 completed task(s) deleted").arg(tasks.size()) << '\n';
        out.flush();
        return ExitStatus::success;
    });
}
