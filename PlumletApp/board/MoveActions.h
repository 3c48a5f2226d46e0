#pragma once

#include "TodoItem.h"

#include <QList>

// The neighbours a board row can move past: the task above (moved before it) and the task
// below (moved after it). The first row has no "Move up", the last no "Move down".
struct MoveNeighbours {
    std::optional<QUuid> above;
    std::optional<QUuid> below;
};

MoveNeighbours moveNeighbours(const QList<TodoItem> &visible, qsizetype position);
