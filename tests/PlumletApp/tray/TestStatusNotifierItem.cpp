/*
 * Tests the tray icon as the desktop sees it, through D-Bus calls on a bus started for this class
 * alone. The item and its menu sit on one connection, while the fake watcher and the calling panel
 * use others. The test and the item share a thread, so waits and calls must keep the event loop
 * turning for the item to answer. The bus outlives the single cases, which is why a case that
 * starts a watcher takes it down again.
 */
#include "tray/StatusNotifierItem.h"
#include "tray/TrayMenu.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Plays the desktop's StatusNotifierWatcher: remembers who asked to be shown.
class FakeWatcher : public QObject {
    Q_OBJECT

public:
    // A list rather than a flag, so that registering twice would show.
    QStringList registered;
};

// Exports the watcher's method under the interface name given in Q_CLASSINFO; without that line Qt
// would derive a name from the class, and calls to the real interface would miss it.
class FakeWatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")

public:
    // The watcher becomes the adaptor's parent and deletes it, so nobody else has to free it.
    explicit FakeWatcherAdaptor(FakeWatcher &watcher) : QDBusAbstractAdaptor(&watcher), m_watcher(watcher) {}

public slots:
    // The slot's name and parameter type form the exported D-Bus method, so changing either breaks
    // the callers.
    void RegisterStatusNotifierItem(const QString &service) { m_watcher.registered.append(service); }

private:
    FakeWatcher &m_watcher;
};

namespace {

struct Entry {
    int id = 0;
    QVariantMap properties;
};

// The menu's root and its entries, read the way a panel reads them.
QList<Entry> readLayout(const QDBusArgument &argument)
{
    // The layout is a structure of id, properties and an array of children, and has to be read in
    // exactly that order. The result holds the root at index 0 and its children after it; deeper
    // levels are not followed.
    QList<Entry> entries;
    Entry root;
    argument.beginStructure();
    argument >> root.id >> root.properties;
    entries.append(root);
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // A child arrives wrapped in a variant, so its structure is read from the argument inside.
        const QDBusArgument inner = child.variant().value<QDBusArgument>();
        Entry entry;
        // Read to get past the structure's last field, then dropped.
        QList<QDBusVariant> grandChildren;
        inner.beginStructure();
        inner >> entry.id >> entry.properties >> grandChildren;
        inner.endStructure();
        entries.append(entry);
    }
    argument.endArray();
    argument.endStructure();
    return entries;
}

// One solid colour, so scaling to another size leaves the pixel values known.
QImage solidRed()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0));
    return image;
}

} // namespace

class TestStatusNotifierItem : public QObject {
    Q_OBJECT

    QProcess m_bus;
    QString m_address;
    int m_connections = 0;

    // A fresh connection to the test's own bus, so each case has its own names.
    QDBusConnection newConnection()
    {
        // Qt hands back the existing connection when a name is already in use, so the counter
        // keeps them apart.
        return QDBusConnection::connectToBus(m_address, QStringLiteral("test-%1").arg(++m_connections));
    }

    static bool startWatcher(QDBusConnection connection, FakeWatcher &watcher)
    {
        new FakeWatcherAdaptor(watcher);
        // The object is registered before the name, so whoever reacts to the name appearing finds
        // the method already there.
        return connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                         QDBusConnection::ExportAdaptors)
            && connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }

    // Gives the name back to the shared bus. The watcher is local to its case, and another case
    // needs to begin without one.
    static void stopWatcher(QDBusConnection connection)
    {
        connection.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        connection.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    }

    static QDBusMessage call(QDBusConnection connection, const QString &service, const char *path,
                             const QString &interface, const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QLatin1String(path), interface, method);
        message.setArguments(arguments);
        // The item answers from this thread, so the wait must keep events flowing.
        return connection.call(message, QDBus::BlockWithGui, 5000);
    }

    static QVariant property(QDBusConnection connection, const QString &service, const QString &name)
    {
        const QDBusMessage reply = call(connection, service, StatusNotifierItem::objectPath,
                                        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.kde.StatusNotifierItem"), name});
        // Get wraps the value in a variant. An error reply carries none, so the result is then an
        // invalid QVariant and the caller's comparison fails.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

private slots:
    void initTestCase()
    {
        // With --nofork the daemon stays this child process, so terminate() in cleanupTestCase
        // ends it. --print-address makes it write its address as a line on standard output.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address")});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    void asksTheRunningWatcherToShowIt()
    {
        QDBusConnection desktop = newConnection();
        FakeWatcher watcher;
        // Started before the item, so the name is already taken when show() runs; the next case
        // covers the opposite order.
        QVERIFY(startWatcher(desktop, watcher));
        TrayMenu menu;
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        QTRY_COMPARE(watcher.registered, QStringList{item.serviceName()});
        stopWatcher(desktop);
    }

    void withoutAWatcherWaitsForOne()
    {
        TrayMenu menu;
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        QDBusConnection desktop = newConnection();
        FakeWatcher watcher;
        // Lets show() finish its first attempt with no watcher around, so the registration seen
        // below comes from noticing the new one.
        QTest::qWait(100);
        QVERIFY(startWatcher(desktop, watcher));
        QTRY_COMPARE(watcher.registered, QStringList{item.serviceName()});
        stopWatcher(desktop);
    }

    void clicksAskForTheWindow_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("click") << QStringLiteral("Activate");
        QTest::newRow("middle click") << QStringLiteral("SecondaryActivate");
        QTest::newRow("menu asked of a panel that draws none") << QStringLiteral("ContextMenu");
    }

    void clicksAskForTheWindow()
    {
        QFETCH(QString, method);
        TrayMenu menu;
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        // Set up before the call, since the signal may be emitted while the call still waits for
        // its reply.
        QSignalSpy activated(&item, &StatusNotifierItem::activated);
        // 10 and 20 are screen coordinates, which these three methods take in the
        // StatusNotifierItem protocol.
        const QDBusMessage reply = call(newConnection(), item.serviceName(), StatusNotifierItem::objectPath,
                                        QStringLiteral("org.kde.StatusNotifierItem"), method, {10, 20});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(activated.size(), 1);
    }

    void showsTitleIconAndMenu()
    {
        TrayMenu menu;
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        QDBusConnection panel = newConnection();
        QCOMPARE(property(panel, item.serviceName(), QStringLiteral("Title")).toString(), QStringLiteral("tuvelle"));
        QCOMPARE(property(panel, item.serviceName(), QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
                 QStringLiteral("/MenuBar"));

        // The property is an array of width, height and pixel bytes; the first image is read here.
        // The source is 8 by 8, so the 22 expected below shows that the item scales it.
        const QDBusArgument icons = property(panel, item.serviceName(), QStringLiteral("IconPixmap")).value<QDBusArgument>();
        icons.beginArray();
        int width = 0;
        int height = 0;
        QByteArray pixels;
        icons.beginStructure();
        icons >> width >> height >> pixels;
        icons.endStructure();
        QCOMPARE(width, 22);
        QCOMPARE(height, 22);
        // Four bytes per pixel with no padding between rows: 22 * 22 * 4 = 1936.
        QCOMPARE(pixels.size(), 22 * 22 * 4);
        // ARGB in network byte order: opaque red is FF FF 00 00.
        QCOMPARE(pixels.left(4), QByteArray::fromHex("ffff0000"));
    }

    void menuListsItsEntries()
    {
        TrayMenu menu;
        // The empty label makes a separator, which still takes up a place, so Quit gets id 3.
        menu.setLabels({QStringLiteral("Show"), QString(), QStringLiteral("Quit")});
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        // Asks for the tree below the root, 0, to unlimited depth, -1; the empty list of names
        // means no filter on properties.
        const QDBusMessage reply = call(newConnection(), item.serviceName(), TrayMenu::objectPath,
                                        QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"),
                                        {0, -1, QStringList()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toUInt(), menu.revision());
        const QList<Entry> entries = readLayout(reply.arguments().value(1).value<QDBusArgument>());
        // The root plus three entries, the separator included.
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0].properties.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
        QCOMPARE(entries[1].id, 1);
        QCOMPARE(entries[1].properties.value(QStringLiteral("label")).toString(), QStringLiteral("Show"));
        QCOMPARE(entries[2].properties.value(QStringLiteral("type")).toString(), QStringLiteral("separator"));
        QCOMPARE(entries[3].id, 3);
        QCOMPARE(entries[3].properties.value(QStringLiteral("label")).toString(), QStringLiteral("Quit"));
    }

    // Ids count from 1 because 0 is the root, while triggered carries a position counted from 0:
    // id 3 gives 2.
    void clickedEntryIsTriggered_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QList<int>>("triggered");
        QTest::newRow("first entry") << 1 << QStringLiteral("clicked") << QList<int>{0};
        QTest::newRow("last entry") << 3 << QStringLiteral("clicked") << QList<int>{2};
        QTest::newRow("hovered only") << 1 << QStringLiteral("hovered") << QList<int>{};
        QTest::newRow("the root") << 0 << QStringLiteral("clicked") << QList<int>{};
        QTest::newRow("no such entry") << 9 << QStringLiteral("clicked") << QList<int>{};
    }

    void clickedEntryIsTriggered()
    {
        QFETCH(int, id);
        QFETCH(QString, event);
        QFETCH(QList<int>, triggered);
        TrayMenu menu;
        menu.setLabels({QStringLiteral("Show"), QString(), QStringLiteral("Quit")});
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        QSignalSpy spy(&menu, &TrayMenu::triggered);
        // Event takes an id, an event name, a data variant and a timestamp. The timestamp is
        // written 0u because the argument types make up the D-Bus signature, which wants it
        // unsigned.
        const QDBusMessage reply = call(newConnection(), item.serviceName(), TrayMenu::objectPath,
                                        QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
                                        {id, event, QVariant::fromValue(QDBusVariant(QString())), 0u});
        // A click on the root or on an unknown id triggers nothing, but it still has to get a
        // normal reply.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QList<int> seen;
        for (const QList<QVariant> &arguments : spy)
            seen.append(arguments.value(0).toInt());
        QCOMPARE(seen, triggered);
    }

    void newLabelsMakeThePanelReadAgain()
    {
        TrayMenu menu;
        menu.setLabels({QStringLiteral("Show")});
        StatusNotifierItem item(QStringLiteral("tuvelle"), solidRed(), menu, newConnection());
        item.show();
        QDBusConnection panel = newConnection();
        // QSignalSpy watches signals of QObjects, so the connection below relays the D-Bus signal
        // into this class's own layoutUpdated.
        QSignalSpy updated(this, SIGNAL(layoutUpdated(uint, int)));
        QVERIFY(panel.connect(item.serviceName(), QLatin1String(TrayMenu::objectPath),
                              QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("LayoutUpdated"), this,
                              SIGNAL(layoutUpdated(uint, int))));
        const uint before = menu.revision();
        menu.setLabels({QStringLiteral("Afficher")});
        QTRY_COMPARE(updated.size(), 1);
        // One change raises the revision by one, and parent 0 tells the panel to read again from
        // the root.
        QCOMPARE(updated[0][0].toUInt(), before + 1);
        QCOMPARE(updated[0][1].toInt(), 0);
        // Setting the same labels again is no change, so no second signal may come.
        menu.setLabels({QStringLiteral("Afficher")});
        QTest::qWait(50);
        QCOMPARE(updated.size(), 1);
    }

signals:
    // The parameter types have to match the D-Bus signal's, one unsigned and one signed integer,
    // or the relay would not deliver it.
    void layoutUpdated(uint revision, int parent);
};

QTEST_GUILESS_MAIN(TestStatusNotifierItem)
#include "TestStatusNotifierItem.moc"
