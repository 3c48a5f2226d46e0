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
    for (const QString &folder : {QFileInfo(target).absolutePath(), QFileInfo(m_dataFilePath).absolutePath()}) {
        const QString existing = existingFolder(folder);
        if (!existing.isEmpty() && !wanted.contains(existing))
            wanted.append(existing);
    }
    // The file is watched anew each time: after a rename the name belongs to another file.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (QFileInfo(target).isFile())
        m_watcher.addPath(target);
    QStringList stale;
    for (const QString &folder : m_watcher.directories()) {
        if (!wanted.contains(folder))
            stale.append(folder);
    }
    if (!stale.isEmpty())
        m_watcher.removePaths(stale);
    for (const QString &folder : std::as_const(wanted)) {
        if (!m_watcher.directories().contains(folder))
            m_watcher.addPath(folder);
    }
}

void DataFileWatcher::noticed()
{
    arm();
    if (!m_settle.isActive())
        m_settle.start();
}
