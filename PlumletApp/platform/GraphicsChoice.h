#pragma once

#include <QString>

// Which renderer draws the window. Where OpenGL would run on the processor (no GPU render
// node, or an X server without direct rendering such as Xvfb or a remote display) Mesa
// compiles every shader with LLVM while the window starts, which costs several times what
// Qt Quick's software renderer needs to draw the whole note; there the software renderer
// draws it. A renderer the user chose (QT_QUICK_BACKEND, QSG_RHI_BACKEND) is kept.
namespace GraphicsChoice {

struct Display {
    QString platform;
    bool userChose = false;
    bool renderNode = false;
    bool directRendering = false;
};

bool drawInSoftware(const Display &display);

// Looks at this process's display and sets the renderer; before the first window is made.
void apply();

} // namespace GraphicsChoice
