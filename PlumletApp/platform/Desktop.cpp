/*
 * Answers two questions about the desktop: can windows be translucent, and should they be less so.
 * The first is worked out once, from the platform name or an X11 selection. The second starts from
 * an environment variable and, unless that pins it, follows the portal after followPortal(): one
 * asynchronous read gives the current value and a signal brings later changes, both ending in
 * setReduceTransparency().
 */
#include "Desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString contrastKey = QStringLiteral("contrast");

bool compositorRunning()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    const char name[] = "_NET_WM_CM_S0";
    // The 1 asks only for an existing atom. If nobody has made it the atom is 0, the owner query
    // fails with a null reply, and the answer is false.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    // XCB replies belong to the caller; free() accepts the null owner of a failed query.
    free(owner);
    free(atom);
    return running;
}

// The portal wraps the value in one or two variants depending on its version.
uint unwrap(QVariant value)
{
    // A value 1 inside two variants takes two passes to reach; a value that is no number ends as
    // 0, so no reduction.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt();
}

} // namespace

Desktop::Desktop(QObject *parent) : QObject(parent)
{
    const QByteArray forced = qgetenv("PLUMLET_REDUCE_TRANSPARENCY");
    // Any non-empty value pins the setting: "0" pins it to off, and only "1" turns it on.
    m_forced = !forced.isEmpty();
    m_reduceTransparency = forced == "1";
}

// The first answer is kept for the whole process, as the CONSTANT property promises, so a
// compositor started later goes unnoticed.
bool Desktop::translucentWindows()
{
    // Wayland compositors always blend; on X11 only a running compositor does.
    static const bool translucent = QGuiApplication::platformName() == QLatin1String("wayland")
        || compositorRunning();
    return translucent;
}

void Desktop::followPortal()
{
    // Outside a desktop session there is no bus to ask, and connecting would try to launch one.
    if (m_forced || !qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the read is sent, so a change made in between still arrives.
    bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearanceNamespace << contrastKey;
    // Asked without waiting, so a missing portal never holds the window up.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QVariant> reply = *call;
        // An error, including no reply within 2000 ms, leaves the flag as it was.
        if (!reply.isError())
            setReduceTransparency(unwrap(reply.value()) == 1);
        call->deleteLater();
    });
}

void Desktop::portalSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    // The signal reports changes to other settings too.
    if (nameSpace == appearanceNamespace && key == contrastKey)
        setReduceTransparency(unwrap(value.variant()) == 1);
}

void Desktop::setReduceTransparency(bool reduce)
{
    if (reduce == m_reduceTransparency)
        return;
    m_reduceTransparency = reduce;
    emit reduceTransparencyChanged();
}
