#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QObject>

class TrayMenu;

// The tray icon where the desktop hosts StatusNotifierItems (KDE, most panels, GNOME with an
// extension): an icon, a title and the TrayMenu, spoken over D-Bus, so the process needs no
// Qt Widgets. Where no host runs there is simply no icon; a second launch brings the window
// back. A watcher that starts later (a panel restarting) gets the icon too.
class StatusNotifierItem : public QObject {
    Q_OBJECT

public:
    static constexpr const char *objectPath = "/StatusNotifierItem";

    StatusNotifierItem(const QString &title, const QImage &icon, TrayMenu &menu, QDBusConnection connection,
                       QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // Publishes the icon and its menu and asks the desktop's watcher to show them.
    void show();

    QString title() const { return m_title; }
    const QImage &icon() const { return m_icon; }
    QString serviceName() const { return m_serviceName; }

signals:
    // A click on the icon.
    void activated();

private:
    void registerWithWatcher();

    QString m_title;
    QImage m_icon;
    TrayMenu &m_menu;
    QDBusConnection m_connection;
    QString m_serviceName;
    bool m_published = false;
};
