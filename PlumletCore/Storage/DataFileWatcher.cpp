#include "Storage/DataFileWatcher.h"

#include "Storage/DataFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Long enough to gather a writer's lock, temporary file and rename into one signal, short
// enough that a change shows well within a second.
constexpr int settleMilliseconds = 120;

// The folder itself, or while it doesn't exist yet the nearest one above it that does, so
// that the folder's creation is noticed too.
QString existingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return QString();
        folder = parent;
    }
    return folder;
}

} // namespace

DataFileWatcher::DataFileWatcher(const QString &dataFilePath, QObject *parent)
    : QObject(parent), m_dataFilePath(QFileInfo(dataFilePath).absoluteFilePath())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &DataFileWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DataFileWatcher::noticed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DataFileWatcher::noticed);
    arm();
}

void DataFileWatcher::arm()
{
    const QString target = DataFile::resolvedPath(m_dataFilePath);
    QStringList wanted;
    const auto want = [&wanted](const QString &folder) {
        if (!folder.isEmpty() && !wanted.contains(folder))
            wanted.append(folder);
    };
    for (const QString &folder : {QFileInfo(target).absolutePath(), QFileInfo(m_dataFilePath).absolutePath()}) {
        const QString existing = existingFolder(folder);
        want(existing);
        // And the folder above, where the folder itself moved away or replaced shows: its
        // own watch follows it wherever it goes.
        if (existing == folder)
            want(QFileInfo(folder).absolutePath());
    }
    // The file and its folders are watched anew each time: after a rename a name belongs to
    // another file, or to another folder than the one a watch still follows.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (QFileInfo(target).isFile())
        m_watcher.addPath(target);
    if (!wanted.isEmpty())
        m_watcher.addPaths(wanted);
}

void DataFileWatcher::noticed()
{
    arm();
    if (!m_settle.isActive())
        m_settle.start();
}
