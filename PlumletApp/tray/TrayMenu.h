#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// The tray icon's menu: a flat list of labelled entries that the desktop's panel draws itself,
// published over D-Bus as com.canonical.dbusmenu. An empty label is a separator. The panel
// names entries by id; entry i has id i + 1, the root 0.
class TrayMenu : public QObject {
    Q_OBJECT

public:
    static constexpr const char *objectPath = "/MenuBar";

    explicit TrayMenu(QObject *parent = nullptr);

    // Publishes the menu at objectPath; false when the path is already taken.
    bool publish(QDBusConnection connection);

    QStringList labels() const { return m_labels; }
    // New labels make the panel fetch the menu again.
    void setLabels(const QStringList &labels);
    uint revision() const { return m_revision; }

signals:
    void triggered(int index);
    void layoutUpdated(uint revision, int parent);

private:
    QStringList m_labels;
    uint m_revision = 1;
};
