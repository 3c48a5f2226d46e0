/*
 * A to-do entry as a plain value, equal to another only when every field matches, id and times
 * included.
 */
#pragma once

#include "Instant.h"
#include "TodoPriority.h"

#include <QString>
#include <QUuid>
#include <optional>

struct TodoItem {
    QUuid id;
    QString text;
    TodoPriority priority = TodoPriority::normal;
    Instant createdAt;
    std::optional<Instant> dueAt;
    /* Its presence alone marks the item completed. */
    std::optional<Instant> completedAt;

    bool isCompleted() const { return completedAt.has_value(); }

    friend bool operator==(const TodoItem &, const TodoItem &) = default;
};
