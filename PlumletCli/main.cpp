/*
 * Runs one tuvelle-cli invocation: main takes a leading --lang option off the arguments, settles
 * the language, then looks the next word up in a constant table and passes the remaining arguments
 * to the function found there. The help text is built from the same table, so listing and dispatch
 * stay in step. Help and version are answered before the lookup. Every path that prints such an
 * answer or runs a command ends in finished, which checks that the output was really written
 * before the exit status is returned.
 */
#include "CliLanguage.h"
#include "Command.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "TaskFormat.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>


namespace {

// Every subcommand, in the order `--help` lists them.
constexpr Command commands[] = {
    {"add", "add a task at the top of the board", runAdd},
    {"list", "list open tasks in board order, or done or all ones", runList},
    {"done", "mark a task as done", runDone},
    {"reopen", "put a done task back on the board", runReopen},
    {"edit", "change a task's text, priority or deadline", runEdit},
    {"move", "move an open task before or after another", runMove},
    {"delete", "delete tasks, or every task completed before a day", runDelete},
    {"backups", "list the daily copies of the data file", runBackups},
    {"restore", "bring back a daily copy of the data file", runRestore},
    {"parse", "show the deadline a text names", runParse},
    {"export", "write every task as an iCalendar file or todo.txt", runExport},
    {"import", "add the tasks of an iCalendar or todo.txt file", runImport},
    {"sync", "sync with a CalDAV calendar; 'sync setup' sets it up", runSync},
    {"help", "show this help", nullptr},
};

// Built from the enum's own cases, so the usage line and both --lang errors follow a new language
// without an edit here.
QString languageNames()
{
    QStringList names;
    for (LanguageChoice choice : Language::allCases)
        names << Language::rawValue(choice);
    return names.join(u'|');
}

QString usage()
{
    QString text;
    QTextStream out(&text);
    out << "usage: tuvelle-cli [--lang " << languageNames() << "] <command> [options]\n"
        << "       tuvelle-cli --version | --help\n\ncommands:\n";
    // Names are padded to 10 columns to line the summaries up: "backups" gets three spaces. A
    // longer name would not be cut but would push its summary right.
    for (const Command &command : commands)
        out << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << "\n";
    out << "\n--lang picks the language for this run; without it tuvelle-cli speaks the app's language.\n"
        << "--json on add, done, reopen, edit, move and list prints tasks as JSON.\n"
        << "'tuvelle-cli <command> --help' describes one command.\n"
        << "\nExit status: 0 done (also when nothing needed changing), 1 the operation failed,\n"
        << "2 the command line was wrong.";
    return text;
}

// Takes a leading "--lang VALUE" or "--lang=VALUE" off `arguments`. Gives false, with the
// reason in `problem`, when the option has no value or names no language.
bool takeLanguageOption(QStringList &arguments, std::optional<LanguageChoice> &chosen, QString &problem)
{
    // An empty command line is no language problem; main reports the missing command once the
    // language is settled.
    if (arguments.isEmpty())
        return true;
    QString value;
    const QString first = arguments.first();
    if (first == QLatin1String("--lang")) {
        if (arguments.size() < 2) {
            problem = QStringLiteral("--lang needs a language: ") + languageNames();
            return false;
        }
        value = arguments.at(1);
        arguments.remove(0, 2);
    } else if (first.startsWith(QLatin1String("--lang="))) {
        // 7 is the length of "--lang=", so "--lang=xx" leaves "xx".
        value = first.mid(7);
        arguments.removeFirst();
    } else {
        // Any other first word stays in place for main and leaves `chosen` as it was. A --lang
        // further along is therefore passed on to the command.
        return true;
    }
    chosen = Language::fromRawValue(value);
    if (!chosen)
        problem = QStringLiteral("'%1' is not a language: give one of %2").arg(value, languageNames());
    return chosen.has_value();
}

// Output that never arrived (a full disk, a closed file) fails the run whatever the command
// did, so that a script never takes an empty listing for a written one.
int finished(int status, QTextStream &out, QTextStream &err)
{
    // The stream buffers, so a write error may show in its status only after this flush.
    out.flush();
    // A command that already failed keeps its own status: a 2 stays 2 even when the output is lost
    // as well.
    if (out.status() == QTextStream::Ok || status != ExitStatus::success)
        return status;
    err << TaskFormat::errorLine(QStringLiteral("the standard output can't be written")) << Qt::endl;
    return ExitStatus::failure;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to exist before QCoreApplication::arguments() is called below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvelle-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    std::optional<LanguageChoice> language;
    QString problem;
    if (!takeLanguageOption(arguments, language, problem))
        return reportUsageError(problem, usage(), err);
    chooseCliLanguage(language);

    if (arguments.isEmpty())
        return reportUsageError(QStringLiteral("no command given"), usage(), err);
    // Taken off the list, so a command sees only what follows its name.
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("help") || name == QLatin1String("--help") || name == QLatin1String("-h")) {
        out << usage() << "\n";
        return finished(ExitStatus::success, out, err);
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-V")) {
        out << "tuvelle-cli " << TUVELLE_VERSION << "\n";
        return finished(ExitStatus::success, out, err);
    }
    for (const Command &command : commands) {
        // An entry without a function, such as "help", is there for the listing only and must not
        // be called.
        if (name == QLatin1String(command.name) && command.run)
            return finished(command.run(arguments, out, err), out, err);
    }
    // "--foo" is reported as an unknown option, "foo" as an unknown command.
    const QString what = name.startsWith(u'-') ? QStringLiteral("option") : QStringLiteral("command");
    return reportUsageError(QStringLiteral("unknown %1 '%2'").arg(what, name), usage(), err);
}
