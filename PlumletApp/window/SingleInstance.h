#pragma once

#include <QLocalServer>
#include <QObject>

// One running tuvelle per user and data directory: a second start asks the first one to
// show its window, then ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);

    // True when another instance answered and was asked to show itself.
    bool activateRunning();
    // Starts answering later starts.
    void listen();

signals:
    void activated();

private:
    QString m_name;
    QLocalServer m_server;
};
