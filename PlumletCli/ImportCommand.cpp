/*
 * Reads one task file, hands its content to TaskExchange::import together with the loaded store,
 * and reports the result. The file is checked and read before the store is opened, so a bad path
 * or an oversized file ends the command without loading tasks. Skip reasons go to the error stream
 * and the totals to the normal output.
 */
#include "CommandSupport.h"
#include "Commands.h"
#include "TaskExchange.h"
#include "TodoStore.h"

#include <QFile>
#include <QFileInfo>

int runImport(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Adds the tasks of an iCalendar file or a todo.txt file (recognised by content). Tasks already here, by "
        "UID or id: tag, are left as they are, so importing a file twice adds nothing."));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .ics or todo.txt file."));
    const Synopsis synopsis{QStringLiteral("import"), QStringLiteral("FILE")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        const QStringList files = parser.positionalArguments();
        if (files.size() != 1)
            throw UsageError{QStringLiteral("import: give exactly one file")};
        QFile file(files.first());
        // Only a regular file: a FIFO or a device could block or never end.
        if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
            throw CommandError{QStringLiteral("import: %1 is not a file that can be read").arg(file.fileName())};
        if (file.size() > TaskExchange::maxImportBytes)
            throw CommandError{QStringLiteral("import: %1 is too big to import").arg(file.fileName())};
        // The file can grow after the size check, so the read is capped too. The one extra byte
        // keeps content over the limit distinguishable from content exactly at it.
        const QByteArray content = file.read(TaskExchange::maxImportBytes + 1);

        TodoStore store;
        requireLoaded(store);
        const TaskExchange::ImportResult result = TaskExchange::import(store, content, currentInstant());
        // Skipped entries don't fail the command: the reasons are listed and the exit status is
        // still 0.
        for (const QString &reason : result.skipped)
            err << "tuvelle-cli: import: skipped " << reason << '\n';
        out << QStringLiteral("imported %1 new tasks, %2 already here, %3 skipped")
                   .arg(result.added)
                   .arg(result.alreadyThere)
                   .arg(result.skipped.size())
            << Qt::endl;
        return 0;
    });
}
