#pragma once

// Everything under a folder, each entry with its kind and a link's own text, so that a test
// can tell that nothing was created, replaced or followed there.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>

inline QStringList treeOf(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        QString entry = QDir(root).relativeFilePath(path);
        if (S_ISLNK(status.st_mode))
            entry += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
        else if (S_ISFIFO(status.st_mode))
            entry += QStringLiteral(" (FIFO)");
        else if (S_ISDIR(status.st_mode))
            entry += u'/';
        else
            entry += QStringLiteral(" (%1 bytes)").arg(status.st_size);
        entries.append(entry);
    }
    entries.sort();
    return entries;
}
