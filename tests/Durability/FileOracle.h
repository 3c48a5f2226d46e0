#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A second, strict reader of todos.json that shares no code with the store, so that a
// fault in the store's own reading can't hide a fault in its writing.
namespace FileOracle {

struct Task {
    QString id;
    QString text;
    bool completed = false;

    friend bool operator==(const Task &, const Task &) = default;
};

struct View {
    // Empty when the bytes are a file the store could have written; else what is wrong.
    QString problem;
    // Every task in board order (the stored order, else newest first).
    QList<Task> board;
};

// Checks everything the writer promises: one JSON object with "version" 1, an "items" array
// of well-formed tasks with unique upper-case ids sorted newest first, and a "boardOrder",
// when present, holding exactly those ids.
View inspect(const QByteArray &bytes);

// The board as "text" or "text✓" entries joined by spaces, for readable failure messages.
QString describe(const QList<Task> &board);

} // namespace FileOracle
