/*
 * Implements "sync" and its subcommand "sync setup" for a CalDAV account. Setup builds an account
 * from the options, obtains the password, lets SyncSetup check it, and lists the calendars found.
 * A plain sync loads the state kept for the store's file, refuses to go on unless it holds an
 * account, and hands the store and options to SyncRun. Both take the password and the timeout
 * through the same helpers, and both load the store first, because its path identifies the setup.
 */
#include "CommandSupport.h"
#include "Commands.h"
#include "Credentials.h"
#include "SyncError.h"
#include "SyncRun.h"
#include "SyncSetup.h"
#include "SyncState.h"
#include "TodoStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <unistd.h>

namespace {

// Shared by both commands and by the helpers below, which look values up through these objects. A
// parser passed to a helper must have the matching option added.
const QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                      QStringLiteral("Read the password from the first line of this file."),
                                      QStringLiteral("file"));
const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Give up on a server that doesn't answer "
                                                                           "within this many seconds (default 30)."),
                                 QStringLiteral("seconds"), QStringLiteral("30"));

// Without the option, the default "30" gives 30000 ms. Text that isn't a number, 0 and anything
// above 3600 are usage errors; the upper limit also keeps the product, at most 3600000, well
// within an int.
int timeoutMs(const QCommandLineParser &parser)
{
    bool ok = false;
    const int seconds = parser.value(timeout).toInt(&ok);
    if (!ok || seconds < 1 || seconds > 3600)
        throw UsageError{QStringLiteral("sync: --timeout takes 1 to 3600 seconds")};
    return seconds * 1000;
}

QString password(const QCommandLineParser &parser, const SyncAccount &account)
{
    // A password file wins over the secret service, which then isn't asked at all.
    if (parser.isSet(passwordFile))
        return Credentials::readPasswordFile(parser.value(passwordFile));
    QString problem;
    if (const std::optional<QString> stored = Credentials::load(account, problem))
        return *stored;
    throw CommandError{QStringLiteral("sync: no password: none is stored in the secret service (%1); give --password-file FILE")
                           .arg(problem)};
}

int runSetup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks a CalDAV account and remembers it for these tasks: finds the calendars that hold tasks and uses the one "
        "named by --calendar (default “tuvelle”), making it when there is none. The password goes to the desktop's "
        "secret service."));
    const QCommandLineOption url(QStringLiteral("url"), QStringLiteral("The server's address (https, or http on this computer)."),
                                 QStringLiteral("url"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("The user name."), QStringLiteral("name"));
    const QCommandLineOption calendar(QStringLiteral("calendar"), QStringLiteral("The calendar to sync with."),
                                      QStringLiteral("name"), QStringLiteral("tuvelle"));
    const QCommandLineOption pin(QStringLiteral("pin-sha256"),
                                 QStringLiteral("Trust the server's certificate with this SHA-256 fingerprint (hex) even "
                                                "though it doesn't verify."),
                                 QStringLiteral("hex"));
    parser.addOptions({url, user, calendar, passwordFile, pin, timeout});
    const Synopsis synopsis{QStringLiteral("sync setup"),
                            QStringLiteral("--url URL --user NAME [--calendar NAME] [--password-file FILE]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;
    return runReporting(synopsis, err, [&] {
        if (!parser.isSet(url) || !parser.isSet(user))
            throw UsageError{QStringLiteral("sync setup: give --url URL and --user NAME")};
        SyncAccount wanted;
        // Strict mode makes a malformed address an invalid URL instead of having Qt repair it into
        // something the user didn't type.
        wanted.server = QUrl(parser.value(url), QUrl::StrictMode);
        wanted.user = parser.value(user);
        // Fingerprints are often written as "AB:CD:..."; dropping the colons and lowering the case
        // gives one plain form, "abcd...". Without the option this stays empty.
        wanted.pinnedSha256 = parser.value(pin).remove(u':').toLower().toLatin1();
        TodoStore store;
        requireLoaded(store);
        const QString secret = password(parser, wanted);
        const SyncSetup::Result result = SyncSetup::run(store.fileURL(), wanted, parser.value(calendar), secret, timeoutMs(parser));
        // The star marks the calendar that was chosen. User info is stripped from the address so
        // that a name or password in it doesn't reach the terminal.
        for (const TaskCalendar &found : result.calendars)
            out << (found.url == result.account.calendar ? "* " : "  ") << found.name << "  "
                << found.url.toString(QUrl::RemoveUserInfo) << '\n';
        out << (result.created ? "made the calendar " : "syncing with ") << result.account.calendarName << '\n';
        QString problem;
        // A password that didn't come from a file was just read from the secret service, so there
        // is nothing to store. If saving fails, the setup still counts as done and the user is
        // told to pass the file on later syncs.
        if (parser.isSet(passwordFile) && !Credentials::save(result.account, secret, problem))
            out << "the password is not remembered (no secret service: " << problem
                << "); give --password-file to every sync\n";
        out.flush();
        return 0;
    });
}

} // namespace

int runSync(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Must be recognised before the sync parser runs, which would treat "setup" as an unexpected
    // argument. The word itself is dropped, so runSetup() sees only its own options.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("setup"))
        return runSetup(arguments.mid(1), out, err);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Syncs the tasks with the CalDAV calendar set up with “sync setup”, both ways, and prints what went up, what "
        "came down and what was merged."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Go on even when more than half of the tasks on one side would be deleted."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the counts as a JSON object."));
    parser.addOptions({passwordFile, force, json, timeout});
    const Synopsis synopsis{QStringLiteral("sync"), QStringLiteral("[setup ...] [--password-file FILE] [--force] [--json]")};
    if (const auto exit = parseCommandLine(parser, synopsis, arguments, out, err))
        return *exit;
    return runReporting(synopsis, err, [&] {
        if (!parser.positionalArguments().isEmpty())
            throw UsageError{QStringLiteral("sync: unexpected argument '%1'").arg(parser.positionalArguments().first())};
        TodoStore store;
        requireLoaded(store);
        // The state is found through the data file's path, so the account belongs to these tasks
        // and not to the user as a whole.
        const SyncState state = SyncState::load(SyncState::pathFor(store.fileURL()));
        if (!state.account.isSetUp())
            throw CommandError{QStringLiteral("sync: not set up yet: run “tuvelle-cli sync setup --url URL --user NAME”")};
        SyncOptions options;
        options.password = password(parser, state.account);
        options.force = parser.isSet(force);
        options.timeoutMs = timeoutMs(parser);
        // A progress line only where someone watches it.
        const bool terminal = ::isatty(STDERR_FILENO) == 1;
        bool progressShown = false;
        if (terminal) {
            // The callback holds references to `err` and `progressShown`, so both must outlive the
            // run; they do, as SyncRun::run() is called within this scope.
            options.progress = [&err, &progressShown](int done, int total) {
                // Runs under 50 tasks show no progress. For longer ones the carriage return makes
                // each update overwrite the last, and the flush is needed because no newline ends
                // the text.
                if (total < 50)
                    return;
                err << "\rsyncing " << done << " of " << total << " tasks" << Qt::flush;
                progressShown = true;
            };
        }
        SyncReport report;
        try {
            // On failure the progress line has to be ended before the error is printed, or the
            // message would run on from it. The exception is rethrown unchanged, so the reporting
            // around this lambda still sees its type.
            report = SyncRun::run(store, options);
        } catch (...) {
            if (progressShown)
                err << '\n';
            throw;
        }
        if (progressShown)
            err << '\n';
        // The JSON form always carries all five counts; the text form leaves out the requests and
        // mentions skipped tasks only when there are some.
        if (parser.isSet(json)) {
            const QJsonObject counts{{QStringLiteral("down"), report.down},
                                     {QStringLiteral("merged"), report.merged},
                                     {QStringLiteral("requests"), report.requests},
                                     {QStringLiteral("skipped"), report.skipped},
                                     {QStringLiteral("up"), report.up}};
            out << QJsonDocument(counts).toJson(QJsonDocument::Compact) << Qt::endl;
            return 0;
        }
        out << "up " << report.up << ", down " << report.down << ", merged " << report.merged;
        if (report.skipped > 0)
            out << ", skipped " << report.skipped << " (see the log)";
        out << Qt::endl;
        return 0;
    });
}
