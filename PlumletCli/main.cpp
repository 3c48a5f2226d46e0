#include "CliLanguage.h"
#include "Command.h"
#include "Commands.h"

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

QString languageNames()
{
    QStringList names;
    for (LanguageChoice choice : Language::allCases)
        names << Language::rawValue(choice);
    return names.join(u'|');
}

void printUsage(QTextStream &out)
{
    out << "usage: tuvelle-cli [--lang " << languageNames() << "] <command> [options]\n\ncommands:\n";
    for (const Command &command : commands)
        out << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << "\n";
    out << "\n--lang picks the language for this run; without it tuvelle-cli speaks the app's language.\n"
        << "'tuvelle-cli <command> --help' describes one command.\n";
}

// Takes a leading "--lang VALUE" or "--lang=VALUE" off `arguments`. Gives false, with the
// reason in `problem`, when the option has no value or names no language.
bool takeLanguageOption(QStringList &arguments, std::optional<LanguageChoice> &chosen, QString &problem)
{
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
        value = first.mid(7);
        arguments.removeFirst();
    } else {
        return true;
    }
    chosen = Language::fromRawValue(value);
    if (!chosen)
        problem = QStringLiteral("'%1' is not a language: give one of %2").arg(value, languageNames());
    return chosen.has_value();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvelle-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    std::optional<LanguageChoice> language;
    QString problem;
    if (!takeLanguageOption(arguments, language, problem)) {
        err << "tuvelle-cli: " << problem << "\n";
        return 1;
    }
    chooseCliLanguage(language);

    if (arguments.isEmpty() || arguments.first() == QLatin1String("help")
        || arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")) {
        printUsage(out);
        return arguments.isEmpty() ? 1 : 0;
    }

    const QString name = arguments.takeFirst();
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name) && command.run)
            return command.run(arguments, out, err);
    }
    err << "tuvelle-cli: unknown command '" << name << "' (see 'tuvelle-cli --help')\n";
    return 1;
}
