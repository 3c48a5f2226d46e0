/*
 * Decides before the first window whether Qt Quick should draw in software. apply() gathers the
 * facts about this process's display into a Display, and drawInSoftware() judges them without
 * touching the system, so the rule can be run on made-up displays.
 */
#include "GraphicsChoice.h"

#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcGraphics, "tuvelle.graphics", QtInfoMsg)

namespace {

bool userChose()
{
    // Being set is enough, even to an empty value.
    return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND")
        || qEnvironmentVariableIsSet("QMLSCENE_DEVICE");
}

bool renderNode()
{
    // Render nodes are device files, which QDir lists only with the System filter.
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::AllEntries | QDir::System).isEmpty();
}

// An X server with DRI3 lets the client draw on the GPU itself; Xvfb and remote servers don't.
bool x11DirectRendering()
{
    // Needs the QGuiApplication to exist already.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const char name[] = "DRI3";
    xcb_query_extension_reply_t *reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    const bool present = reply && reply->present;
    free(reply);
    return present;
}

} // namespace

namespace GraphicsChoice {

bool drawInSoftware(const Display &display)
{
    // Offscreen and minimal platforms pick their own renderer.
    if (display.userChose || display.platform == QLatin1String("offscreen") || display.platform == QLatin1String("minimal"))
        return false;
    // Without a render node every remaining platform gets software; with one, only xcb lacking
    // DRI3 does, so Wayland with renderD128 keeps the GPU.
    if (!display.renderNode)
        return true;
    return display.platform == QLatin1String("xcb") && !display.directRendering;
}

void apply()
{
    Display display{QGuiApplication::platformName(), userChose(), false, false};
    if (!display.userChose) {
        display.renderNode = renderNode();
        // The X server is asked only when its answer can matter; elsewhere directRendering stays
        // false and is not consulted.
        display.directRendering = display.renderNode && display.platform == QLatin1String("xcb") && x11DirectRendering();
    }
    if (drawInSoftware(display)) {
        qCInfo(lcGraphics) << "no GPU for this display: Qt Quick's software renderer draws the window";
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}

} // namespace GraphicsChoice
