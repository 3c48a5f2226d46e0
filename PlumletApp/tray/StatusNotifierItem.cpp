/*
 * Shows the program's icon on the desktop's panel by speaking the StatusNotifierItem protocol over
 * D-Bus. The constructor registers the wire types and attaches an adaptor; show() then exports the
 * item and its menu, claims a bus name and announces it to the watcher, at once and whenever the
 * watcher registers again. The panel reads its properties through the adaptor, which takes title
 * and icon from the item, and clicks come out as the activated signal. A failure is logged and
 * leaves the program without an icon.
 */
#include "StatusNotifierItem.h"

#include "TrayMenu.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcTray, "tuvelle.tray", QtInfoMsg)

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// One size of the icon: width, height and ARGB32 pixels in network byte order, (iiay).
struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using IconPixmaps = QList<IconPixmap>;

// (sa(iiay)ss): icon name, icon pixmaps, title, description.
struct ToolTip {
    QString iconName;
    IconPixmaps icons;
    QString title;
    QString description;
};

} // namespace

// The macro has to stand at global scope, before the types are used as metatypes, so the unnamed
// namespace closes and opens again around it.
Q_DECLARE_METATYPE(IconPixmap)
Q_DECLARE_METATYPE(ToolTip)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const IconPixmap &icon)
{
    argument.beginStructure();
    argument << icon.width << icon.height << icon.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, IconPixmap &icon)
{
    argument.beginStructure();
    argument >> icon.width >> icon.height >> icon.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &tip)
{
    argument.beginStructure();
    argument << tip.iconName << tip.icons << tip.title << tip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &tip)
{
    argument.beginStructure();
    argument >> tip.iconName >> tip.icons >> tip.title >> tip.description;
    argument.endStructure();
    return argument;
}

// Fits the image into a size by size square without distorting it, so one side can come out
// shorter: 44x22 with size 22 becomes 22x11, and pixels holds 22 * 11 * 4 = 968 bytes.
IconPixmap pixmap(const QImage &image, int size)
{
    const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    IconPixmap icon{scaled.width(), scaled.height(), QByteArray(scaled.width() * scaled.height() * 4, Qt::Uninitialized)};
    // Format_ARGB32 keeps a pixel as one native 32-bit number, 0xAARRGGBB; in big endian its bytes
    // go out as A, R, G, B whatever the machine. The buffer starts uninitialised, so the loop has
    // to fill every pixel.
    auto *out = reinterpret_cast<quint32 *>(icon.pixels.data());
    for (int y = 0; y < scaled.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(scaled.constScanLine(y));
        for (int x = 0; x < scaled.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return icon;
}

// What the panel reads and calls: the properties and methods of org.kde.StatusNotifierItem.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(IconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ iconName)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem &item) : QDBusAbstractAdaptor(&item), m_item(item) {}

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString title() const { return m_item.title(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return {}; }
    // The sizes are scaled anew on each read, and a null image gives an empty list instead of
    // empty pixmaps.
    IconPixmaps iconPixmap() const
    {
        if (m_item.icon().isNull())
            return {};
        return {pixmap(m_item.icon(), 22), pixmap(m_item.icon(), 44), pixmap(m_item.icon(), 64)};
    }
    ToolTip toolTip() const { return {{}, {}, m_item.title(), {}}; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(QLatin1String(TrayMenu::objectPath)); }

public slots:
    // Qt exports these slots under their C++ names, so renaming one changes the bus interface.
    void Activate(int, int) { emit m_item.activated(); }
    void SecondaryActivate(int, int) { emit m_item.activated(); }
    // Panels that draw no menu of their own ask for one; the window has the whole menu bar.
    void ContextMenu(int, int) { emit m_item.activated(); }
    void Scroll(int, const QString &) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem &m_item;
};

} // namespace

// The process id keeps the bus names of running copies apart: process 4242 claims
// org.kde.StatusNotifierItem-4242-1. The menu is held by reference and must still exist when
// show() runs.
StatusNotifierItem::StatusNotifierItem(const QString &title, const QImage &icon, TrayMenu &menu,
                                       QDBusConnection connection, QObject *parent)
    : QObject(parent), m_title(title), m_icon(icon), m_menu(menu), m_connection(connection),
      m_serviceName(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid()))
{
    // Element before list, list before the struct that holds it: Qt finds a signature by writing a
    // default value, which needs the inner types registered already.
    qDBusRegisterMetaType<IconPixmap>();
    qDBusRegisterMetaType<IconPixmaps>();
    qDBusRegisterMetaType<ToolTip>();
    new StatusNotifierItemAdaptor(*this);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (m_published)
        m_connection.unregisterService(m_serviceName);
}

void StatusNotifierItem::show()
{
    if (!m_connection.isConnected()) {
        qCInfo(lcTray) << "no session bus, so no tray icon";
        return;
    }
    // The name is claimed last, so whoever sees it on the bus finds item and menu in place. The
    // chain stops at the first failure, and m_published then stays false.
    if (!m_connection.registerObject(QLatin1String(objectPath), this, QDBusConnection::ExportAdaptors)
        || !m_menu.publish(m_connection) || !m_connection.registerService(m_serviceName)) {
        qCInfo(lcTray) << "could not publish the tray icon:" << m_connection.lastError().message();
        return;
    }
    m_published = true;
    auto *watcher = new QDBusServiceWatcher(watcherService, m_connection, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &StatusNotifierItem::registerWithWatcher);
    // The service watcher reports only later registrations, so a tray host that is already running
    // has to be asked directly.
    registerWithWatcher();
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    // Never started on demand: a desktop without a tray host simply has no icon.
    call.setAutoStartService(false);
    // The call does not block while the tray host answers. The reply object deletes itself once
    // finished, or goes with the item if that is destroyed first.
    auto *reply = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *finished) {
        if (finished->isError())
            qCInfo(lcTray) << "no tray host:" << finished->error().message();
        finished->deleteLater();
    });
}

#include "StatusNotifierItem.moc"
