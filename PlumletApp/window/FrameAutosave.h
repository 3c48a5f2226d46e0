#pragma once

#include <QObject>
#include <QSettings>
#include <QTimer>
#include <QWindow>

// Keeps the window's frame under one settings key: restores it once at start and saves
// every later move and resize.
class FrameAutosave : public QObject {
    Q_OBJECT

public:
    FrameAutosave(QWindow &window, QSettings &settings, const QString &key, QObject *parent = nullptr);
    // A move still settling when the program quits is saved too.
    ~FrameAutosave() override;

private:
    void restore();
    void save();

    QWindow &m_window;
    QSettings &m_settings;
    QString m_key;
    QTimer m_pending;
};
