#pragma once

#include "TodoItem.h"

#include <QByteArray>
#include <QList>
#include <QUuid>
#include <optional>

// The whole data file in memory: a format version, every task and the user's board order.
// Pure values and bytes, no file access, so it can be fed any input directly.
struct Archive {
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    QList<TodoItem> items;
    std::optional<QList<QUuid>> boardOrder;

    // Decodes and checks file bytes: a wrong version gives `unsupportedVersion`, shared ids
    // `duplicateID`, anything else that is not a well-formed archive `read` with the reason.
    // A board order that doesn't cover exactly the tasks is dropped; items come out sorted.
    static Archive decode(const QByteArray &bytes);

    // Sorts the items and encodes them as the file holds them (sorted keys, indented).
    // Throws `write` when a value can't be represented, such as a non-finite instant.
    QByteArray encode();

    // The tasks in board order, completed ones included; newest first without a board order.
    QList<TodoItem> boardItems() const;

    // Newest first by creation time; equal times keep their order.
    void sortItems();

    friend bool operator==(const Archive &, const Archive &) = default;
};

// The tasks as a JSON array of the file's own task objects.
QByteArray encodeTasks(const QList<TodoItem> &tasks);
// One task as a JSON object of the file's own form.
QByteArray encodeTask(const TodoItem &task);

