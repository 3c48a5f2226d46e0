#include "WindowLevel.h"

#include "Workspaces.h"

namespace WindowLevel {

void apply(QWindow &window, bool floating)
{
    if (window.flags().testFlag(Qt::WindowStaysOnTopHint) != floating) {
        // Some window managers re-place a window whose hints change; keep it where it was.
        const QRect frame = window.geometry();
        const bool visible = window.isVisible();
        window.setFlag(Qt::WindowStaysOnTopHint, floating);
        if (visible && window.geometry() != frame)
            window.setGeometry(frame);
        if (visible && !window.isVisible())
            window.show();
    }
    Workspaces::showOnAll(window);
}

} // namespace WindowLevel
