/*
 * Shows notices through the desktop's notification service and reports which action the user
 * picked. The first notice makes ask() query the service's capabilities; until the reply comes,
 * notices wait in m_waiting, and then they are sent or dropped together. Each successful send
 * records the service's id against the notice's tag, which is how a later signal finds its way
 * back to the caller's own name for it.
 */
#include "reminders/NotificationService.h"

#include "reminders/ReminderLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString applicationId = QStringLiteral("io.github.tuvelle.Tuvelle");

} // namespace

// The bus is first touched when there is something to show, never while the window starts.
NotificationService::NotificationService(QObject *parent) : QObject(parent) {}

// Absent is not final: the next notice asks again, so a service that starts later is found. While
// a question is open, notices only queue.
void NotificationService::notify(const Notice &notice)
{
    if (m_state == State::available) {
        send(notice);
        return;
    }
    m_waiting.append(notice);
    if (m_state != State::asking)
        ask();
}

void NotificationService::ask()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Logged on entering the absent state, not again for every notice that fails the same way.
        if (m_state != State::absent)
            qCInfo(reminderLog) << "no session bus: reminders show only in the window";
        m_state = State::absent;
        m_waiting.clear();
        return;
    }
    // ask() can run many times, but the signals are connected on its first run with a bus.
    if (!m_listening) {
        m_listening = true;
        bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
        bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint)));
    }
    m_state = State::asking;
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QStringList> reply = *watcher;
        if (reply.isError()) {
            if (m_state != State::absent)
                qCInfo(reminderLog) << "no notification service:" << reply.error().message();
            m_state = State::absent;
            m_waiting.clear();
            return;
        }
        m_state = State::available;
        // Set before the queue is sent, because send() reads it to decide whether to pass any
        // actions.
        m_actions = reply.value().contains(QStringLiteral("actions"));
        const QList<Notice> waiting = std::exchange(m_waiting, {});
        for (const Notice &notice : waiting)
            send(notice);
    });
}

void NotificationService::send(const Notice &notice)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), applicationId);
    // The urgency hint must travel as a D-Bus byte, hence uchar: 2 is critical, 1 normal.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notice.critical ? 2 : 1)));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The 0 asks for a new notification rather than replacing one, and the -1 leaves the display
    // time to the service.
    call << QStringLiteral("tuvelle") << uint(0) << applicationId << notice.summary << notice.body
         << (m_actions ? notice.actions : QStringList()) << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The tag is copied because the notice is only a reference and may be gone when the reply
    // arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, tag = notice.tag] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCInfo(reminderLog) << "a reminder could not be shown:" << reply.error().message();
            // This notice is not sent again, but the next one goes through ask() first.
            m_state = State::unknown;
            return;
        }
        m_tags.insert(reply.value(), tag);
    });
}

void NotificationService::onActionInvoked(uint id, const QString &action)
{
    // An id not recorded here, such as that of another program's notification, is ignored.
    const auto found = m_tags.constFind(id);
    if (found != m_tags.constEnd())
        emit actionInvoked(*found, action);
}

void NotificationService::onClosed(uint id)
{
    // Keeps m_tags from growing; an action arriving after the close finds no tag.
    m_tags.remove(id);
}
