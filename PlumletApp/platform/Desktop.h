#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the desktop offers the window surface: whether a compositor can show what lies
// behind a translucent window, and whether the user asked for less transparency
// (PLUMLET_REDUCE_TRANSPARENCY=1, or the desktop portal's high-contrast setting).
class Desktop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool translucentWindows READ translucentWindows CONSTANT)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)

public:
    explicit Desktop(QObject *parent = nullptr);

    static bool translucentWindows();
    bool reduceTransparency() const { return m_reduceTransparency; }
    // Starts following the desktop portal's high-contrast setting; called once the window is
    // on screen, so connecting to the bus never delays it. Forced by the variable, it stays.
    void followPortal();

signals:
    void reduceTransparencyChanged();

private slots:
    void portalSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void setReduceTransparency(bool reduce);

    bool m_reduceTransparency = false;
    bool m_forced = false;
};
