#pragma once

#include <QStringList>
#include <QTextStream>

// One subcommand of tuvelle-cli. `run` gets the arguments after the subcommand's name
// and gives the process exit code; errors go to `err` as one line.
struct Command {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
