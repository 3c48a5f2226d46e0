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
    {"help", "show this help", nullptr},
    {"parse", "show the deadline a text names", runParse},
};

void printUsage(QTextStream &out)
{
    out << "usage: tuvelle-cli <command> [options]\n\ncommands:\n";
    for (const Command &command : commands)
        out << "  " << QString::fromLatin1(command.name).leftJustified(10) << command.summary << "\n";
    out << "\n'tuvelle-cli <command> --help' describes one command.\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tuvelle-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList arguments = QCoreApplication::arguments().mid(1);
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
