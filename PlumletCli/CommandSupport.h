#pragma once

#include "TodoItem.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

class TodoStore;

// A mistake on the command line or a task that can't be named; shown as one line.
struct CommandError {
    QString message;
};

// Parses `arguments` of subcommand `name`. Gives an exit code when the command is already
// done: 0 after printing --help, 1 after reporting a parse error.
std::optional<int> parseCommandLine(QCommandLineParser &parser, const QString &name, const QString &usage,
                                    const QStringList &arguments, QTextStream &out, QTextStream &err);

// Runs a subcommand's body and turns its failures into one line on `err` and exit code 1.
int runReporting(QTextStream &err, const std::function<int()> &body);

// Throws the store's load issue, so no command works on a file that couldn't be read.
void requireLoaded(const TodoStore &store);

// The task named by a full id or by a unique prefix of at least 4 hex digits, any case.
TodoItem findTask(const TodoStore &store, const QString &idOrPrefix);

// A local wall time such as 2026-12-24T18:00 or 2026-12-24T18:00:30 in the system time zone.
Instant parseLocalTime(const QString &text);
TodoPriority parsePriority(const QString &text);

// `done` and `reopen`: the same command with opposite outcomes.
int runSetCompleted(const QString &name, bool completed, const QStringList &arguments, QTextStream &out,
                    QTextStream &err);
