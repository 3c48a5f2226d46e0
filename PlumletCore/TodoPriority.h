#pragma once

#include <QString>
#include <array>
#include <optional>

enum class TodoPriority { low, normal, high };

namespace Priority {

inline constexpr std::array<TodoPriority, 3> allCases{TodoPriority::low, TodoPriority::normal,
                                                      TodoPriority::high};

QString rawValue(TodoPriority priority);

// Exact, case-sensitive match of the raw text; anything else is no priority at all.
std::optional<TodoPriority> fromRawValue(QStringView raw);

} // namespace Priority
