#include "CommandSupport.h"
#include "Commands.h"
#include "Storage/Backups.h"
#include "TodoStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int runBackups(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists the daily copies of the data file, newest first; 'restore NAME' brings one back."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print a JSON array of the copies' names."));
    parser.addOption(json);
    const Synopsis synopsis{QStringLiteral("backups"), QStringLiteral("[--json]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        // An extra word is refused, so "backups NAME" isn't mistaken for a restore.
        if (!parser.positionalArguments().isEmpty())
            throw UsageError{QStringLiteral("backups: unexpected argument '%1'").arg(parser.positionalArguments().first())};
        const TodoStore store;
        // Without a folder to name there are no copies to list, only the reason why.
        if (store.fileURL().isEmpty())
            requireLoaded(store);
        // A load issue isn't raised once the path is known, so the names can still be listed when
        // the data file can't be read, which is when a restore needs one.
        const QStringList names = Backups::list(store.fileURL());
        if (parser.isSet(json)) {
            // With no copies this prints an empty array, while the plain form below prints
            // nothing.
            out << QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact))
                << Qt::endl;
            return ExitStatus::success;
        }
        for (const QString &name : names)
            out << name << '\n';
        out.flush();
        return ExitStatus::success;
    });
}

int runRestore(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a daily copy the data file's content. The file as it was is kept as a copy first."));
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("A name that 'tuvelle-cli backups' lists."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print the restored copy and the copy of the file as it was as JSON."));
    parser.addOption(json);
    const Synopsis synopsis{QStringLiteral("restore"), QStringLiteral("NAME [--json]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;

    return runReporting(synopsis, err, [&] {
        const QStringList names = parser.positionalArguments();
        // An unquoted name with a space arrives as two arguments and is refused here, before the
        // store is opened.
        if (names.size() != 1)
            throw UsageError{QStringLiteral("restore: give exactly one backup name (see 'tuvelle-cli backups')")};
        // No check for a readable file first: mending one that can't be read is what this is for.
        TodoStore store;
        // Gives the name of the copy made of the file as it was; the empty case is handled below.
        const QString previous = store.restoreBackup(names.first());
        if (parser.isSet(json)) {
            // "previous" is present even when it is empty, so a reader of the JSON finds the same
            // two keys each time.
            const QJsonObject result{{QStringLiteral("previous"), previous}, {QStringLiteral("restored"), names.first()}};
            out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) << Qt::endl;
            return ExitStatus::success;
        }
        // Done tasks are the total less the pending ones: 5 items with 2 pending print "2 open, 3
        // done".
        out << "restored " << names.first() << " (" << store.pendingItems().size() << " open, "
            << store.items().size() - store.pendingItems().size() << " done)\n";
        if (!previous.isEmpty())
            out << "the file as it was is kept as " << previous << '\n';
        out.flush();
        return ExitStatus::success;
    });
}
