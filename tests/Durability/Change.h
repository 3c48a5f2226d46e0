#pragma once

#include "FileOracle.h"

#include <QList>
#include <QString>
#include <optional>

// One change a test writer makes, named by the tasks' texts (which the writers keep
// unique), written to and read back from a journal line such as "move a7 b3 1".
struct Change {
    enum class Kind { add, done, reopen, edit, move };

    Kind kind = Kind::add;
    QString text;      // the task added or changed
    QString other;     // edit: the new text; move: the task it goes next to
    bool after = false; // move: after `other` rather than before

    QString line() const;
    static std::optional<Change> fromLine(const QString &line);

    // What the change does to a board, the way the store defines it: a new task tops the
    // board, completion keeps a task's place, a move needs both tasks open.
    void applyTo(QList<FileOracle::Task> &board) const;
};
