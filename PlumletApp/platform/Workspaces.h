#pragma once

#include <QWindow>

namespace Workspaces {

// Puts the window on every workspace where the platform allows it (X11: _NET_WM_DESKTOP
// 0xFFFFFFFF); elsewhere nothing happens.
void showOnAll(QWindow &window);

} // namespace Workspaces
