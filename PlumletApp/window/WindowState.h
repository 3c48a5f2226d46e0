#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The window's pin and transparency settings, stored as soon as they change.
class WindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowState is made at start-up")
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged)
    Q_PROPERTY(double backgroundTransparency READ backgroundTransparency WRITE setBackgroundTransparency
                   NOTIFY backgroundTransparencyChanged)

public:
    explicit WindowState(QSettings &defaults, QObject *parent = nullptr);

    bool pinned() const { return m_pinned; }
    void setPinned(bool pinned);

    double backgroundTransparency() const { return m_backgroundTransparency; }
    // Stores what it is given; the slider only produces values from 0 to 1.
    void setBackgroundTransparency(double transparency);

    // Remembers the window (without owning it) and applies the stored pin state to it.
    void attachWindow(QWindow *window);

signals:
    void pinnedChanged();
    void backgroundTransparencyChanged();

private:
    void applyLevel();

    QSettings &m_defaults;
    QPointer<QWindow> m_window;
    bool m_pinned;
    double m_backgroundTransparency;
};
