#pragma once

#include "Storage/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

// That many tasks: Latin, Chinese and Korean texts in turn, a third without deadline, a
// quarter completed.
inline QList<TodoItem> sampleTasks(int tasks)
{
    static const QString texts[] = {
        QStringLiteral("task number %1 with some words"),
        QStringLiteral("第%1件事：明天下午给妈妈打电话"),
        QStringLiteral("%1번 할 일: 내일 오후 세 시 회의"),
    };
    const Instant now = currentInstant();
    QList<TodoItem> items;
    items.reserve(tasks);
    for (int i = 0; i < tasks; ++i) {
        TodoItem item{QUuid::createUuid(), texts[i % 3].arg(i), i % 7 ? TodoPriority::normal : TodoPriority::high,
                      now - Seconds(60.0 * i), std::nullopt, std::nullopt};
        if (i % 3)
            item.dueAt = now + Seconds(3600.0 * i);
        if (i % 4 == 0)
            item.completedAt = now;
        items.append(item);
    }
    return items;
}

// A data file of the sample tasks in the directory, written at once rather than one change
// at a time.
inline void writeSampleTasks(const QString &directory, int tasks)
{
    Archive archive;
    archive.items = sampleTasks(tasks);
    QFile file(QDir(directory).filePath(QStringLiteral("todos.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(archive.encode()) < 0)
        qFatal("cannot write the sample tasks");
}

// A temporary data directory of that many sample tasks, made once per process.
inline QString sampleDataDirectory(int tasks)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> directories;
    std::unique_ptr<QTemporaryDir> &dir = directories[tasks];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        writeSampleTasks(dir->path(), tasks);
    }
    return dir->path();
}
