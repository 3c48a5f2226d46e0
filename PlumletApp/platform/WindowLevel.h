#pragma once

#include <QWindow>

namespace WindowLevel {

// Floats the window above normal windows (or not) without moving it, and keeps it on
// every workspace either way.
void apply(QWindow &window, bool floating);

} // namespace WindowLevel
