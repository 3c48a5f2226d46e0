#pragma once

// Helpers shared by the store's tests.
#include "Storage/Archive.h"
#include "TodoStore.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

Q_DECLARE_METATYPE(StorageError::Case)

// A clock that ticks one second per reading, so creation order is plain in every test.
inline Clock tickingClock()
{
    auto now = std::make_shared<double>(1765000000);
    return [now] { return instantFromSeconds(*now += 1); };
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The file's inode, 0 when there is none: the store replaces the file whole, so a file it
// wrote has a new one and a file it left alone keeps its own.
inline ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

inline QStringList texts(const QList<TodoItem> &tasks)
{
    QStringList result;
    for (const TodoItem &task : tasks)
        result.append(task.text);
    return result;
}

// Runs `operation` and gives the case of the `StorageError` it threw, or none.
template <typename Operation>
std::optional<StorageError::Case> failureOf(Operation operation)
{
    try {
        operation();
    } catch (const StorageError &error) {
        return error.kind();
    }
    return std::nullopt;
}

// Fresh data directories under one temporary root.
class DataDirectories {
public:
    bool isValid() const { return m_root.isValid(); }
    QString fresh() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

private:
    QTemporaryDir m_root;
    int m_count = 0;
};

// A store holding the open tasks a, b, c on the board from top to bottom.
struct Board {
    std::unique_ptr<TodoStore> store;
    QMap<QString, QUuid> ids;

    explicit Board(const QString &directory) : store(std::make_unique<TodoStore>(directory, tickingClock()))
    {
        for (const QString &text : {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")})
            ids.insert(text, store->add(text, TodoPriority::normal, std::nullopt).id);
    }
};
