#pragma once

#include "TodoItem.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

class TodoStore;

// Exit statuses, as Unix tools give them: a usage mistake is told apart from a failure.
namespace ExitStatus {
constexpr int success = 0;
constexpr int failure = 1;
constexpr int usage = 2;
} // namespace ExitStatus

// The command line doesn't say what to do: a missing or extra argument, options that
// exclude each other, a value that can't be read. Shown with the command's usage.
struct UsageError {
    QString message;
};

// The operation failed: a task that can't be found, a change the board refuses.
struct CommandError {
    QString message;
};

// How a subcommand is called: its name and what follows it ("[options] TEXT").
struct Synopsis {
    QString name;
    QString arguments;

    QString line() const;
};

// The option every command that changes a task takes: print the changed task as JSON.
QCommandLineOption jsonOption();

// Parses `arguments` of a subcommand. Gives an exit status when the command is already
// done: success after printing --help, usage after reporting a parse error.
std::optional<int> parseCommandLine(QCommandLineParser &parser, const Synopsis &synopsis,
                                    const QStringList &arguments, QTextStream &out, QTextStream &err);

// A usage mistake on `err`: one line saying what is wrong, then the usage. Gives the status.
int reportUsageError(const QString &message, const QString &usage, QTextStream &err);

// Runs a subcommand's body and turns its failures into the right lines on `err` and exit
// status: usage for a UsageError, failure for anything else.
int runReporting(const Synopsis &synopsis, QTextStream &err, const std::function<int()> &body);

// Throws the store's load issue, so no command works on a file that couldn't be read.
void requireLoaded(const TodoStore &store);

// The task named by a full id or by a unique prefix of at least 4 hex digits, any case.
TodoItem findTask(const TodoStore &store, const QString &idOrPrefix);
// The task with this id as the store holds it now, after a change.
TodoItem storedTask(const TodoStore &store, const QUuid &id);

// A local wall time such as 2026-12-24T18:00 or 2026-12-24T18:00:30 in the system time zone.
Instant parseLocalTime(const QString &text);
TodoPriority parsePriority(const QString &text);

// What a command that changed a task, or found nothing to change, prints: the task as one
// JSON object with --json, else a line led by `verb` ("done", "already done"). With --json
// the line about an unchanged task goes to `err`, so the output stays one object.
void reportTask(const QCommandLineParser &parser, const QString &verb, const TodoItem &task, bool changed,
                QTextStream &out, QTextStream &err);

// `done` and `reopen`: the same command with opposite outcomes.
int runSetCompleted(const QString &name, bool completed, const QStringList &arguments, QTextStream &out,
                    QTextStream &err);
