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

    // The name the copy for a data folder answers under; an empty `dataDirectory` is the
    // user's own note. A folder is known by its real path, so every way of naming it (a
    // trailing slash, "..", a link, a relative path) finds the same copy, and a folder that
    // doesn't exist yet gets the name it will have once the first change creates it.
    static QString nameFor(const QString &dataDirectory);

signals:
    void activated();

private:
    QString m_name;
    QLocalServer m_server;
};
