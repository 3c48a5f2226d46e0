#pragma once

// The core's task enums as QML sees them: Todo.Priority.high and its siblings.

#include "TodoPriority.h"

#include <QtQml/qqmlregistration.h>

namespace TodoForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Todo)
QML_NAMED_ELEMENT(Todo)
} // namespace TodoForeign
