#include "CommandSupport.h"
#include "Commands.h"
#include "Storage/DataFile.h"
#include "TaskExchange.h"
#include "TodoStore.h"

#include <QFile>
#include <QSaveFile>

int runExport(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes every task, in board order, as an iCalendar file or todo.txt."));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("ics or todotxt."), QStringLiteral("format"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write to this file instead of the standard output."), QStringLiteral("file"));
    parser.addOptions({format, output});
    const Synopsis synopsis{QStringLiteral("export"), QStringLiteral("--format ics|todotxt [-o FILE]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        if (!parser.positionalArguments().isEmpty())
            throw UsageError{QStringLiteral("export: unexpected argument '%1'").arg(parser.positionalArguments().first())};
        const QString name = parser.value(format);
        if (name != QLatin1String("ics") && name != QLatin1String("todotxt"))
            throw UsageError{QStringLiteral("export: give --format ics or --format todotxt")};
        TodoStore store;
        requireLoaded(store);
        // The file itself, not the store's lists: done tasks keep their place in the order too.
        const QString path = store.fileURL();
        const QList<TodoItem> tasks = DataFile::decode(path, DataFile::readBytes(path)).boardItems();
        const QByteArray bytes = TaskExchange::write(
            tasks, name == QLatin1String("ics") ? TaskExchange::Format::ics : TaskExchange::Format::todoTxt, currentInstant());
        if (!parser.isSet(output)) {
            // The QFile below writes past the buffer of `out`, so text still held there has to go
            // first to keep its place.
            out.flush();
            QFile standardOutput;
            // The flush is checked as well as the byte count, since a full disk or closed pipe may
            // only show up when buffered bytes are pushed out.
            if (!standardOutput.open(stdout, QIODevice::WriteOnly) || standardOutput.write(bytes) != bytes.size()
                || !standardOutput.flush())
                throw CommandError{QStringLiteral("export: the standard output can't be written")};
            return 0;
        }
        // QSaveFile collects the bytes in a temporary file and replaces the target at commit(), so
        // a failed write leaves an existing file as it was.
        QSaveFile file(parser.value(output));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw CommandError{QStringLiteral("export: %1: %2").arg(parser.value(output), file.errorString())};
        err << QStringLiteral("exported %1 tasks to %2").arg(tasks.size()).arg(parser.value(output)) << Qt::endl;
        return 0;
    });
}
