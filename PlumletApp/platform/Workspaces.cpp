/*
 * Asks for a window to appear on every workspace by setting its desktop property and, if it is
 * already visible, by also messaging the window manager. Without an X11 connection it returns at
 * once.
 */
#include "Workspaces.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace Workspaces {

namespace {

constexpr quint32 allDesktops = 0xFFFFFFFF;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 creates the atom if it doesn't exist yet, so XCB_ATOM_NONE here means the request
    // failed.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, quint16(strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

} // namespace

void showOnAll(QWindow &window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return;
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first show.
    const auto id = xcb_window_t(window.winId());

    // The property covers a window that is not mapped yet; a mapped one must ask the
    // window manager through the root window.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    if (window.isVisible()) {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = desktop;
        message.data.data32[0] = allDesktops;
        message.data.data32[1] = 1; // sent by a normal application
        // The substructure masks address the message to the window manager, which selects those
        // events on the root window.
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    }
    // XCB buffers requests; unflushed, these could wait until something else flushes the
    // connection.
    xcb_flush(connection);
}

} // namespace Workspaces
