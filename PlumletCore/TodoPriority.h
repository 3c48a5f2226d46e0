#pragma once

// A task's priority and the raw text it is stored as.

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace Todo {
Q_NAMESPACE

// Registered with the meta-object system, so a priority travels through QVariant and QML
// as itself rather than as its raw text.
enum class Priority { low, normal, high };
Q_ENUM_NS(Priority)

} // namespace Todo

using TodoPriority = Todo::Priority;

namespace Priority {

inline constexpr std::array<TodoPriority, 3> allCases{TodoPriority::low, TodoPriority::normal,
                                                      TodoPriority::high};

QString rawValue(TodoPriority priority);

// Exact, case-sensitive match of the raw text; anything else is no priority at all.
std::optional<TodoPriority> fromRawValue(QStringView raw);

} // namespace Priority
