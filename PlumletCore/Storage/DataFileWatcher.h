#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Tells when the data file may have been changed by another process (tuvelle-cli, a second
// copy of the app, a file-sync tool). It watches the folder of the file (of the file a link
// names), where an atomic replace shows as a rename, the folder above it, where the folder
// itself moved away or replaced shows, and the file itself for writes in place; after every
// event it watches afresh, since a replaced file or folder is a new one. A burst
// of events gives one signal shortly after the first. Whether the bytes really changed is
// for the store to find out.
class DataFileWatcher : public QObject {
    Q_OBJECT

public:
    explicit DataFileWatcher(const QString &dataFilePath, QObject *parent = nullptr);

signals:
    void changed();

private:
    void arm();
    void noticed();

    QString m_dataFilePath;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
