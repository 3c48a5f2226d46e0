/*
 * Holds the shown reminder keys in memory and mirrors them to disk as a JSON array of strings. The
 * constructor loads the file, and `replace` swaps the whole set and rewrites it. Storage errors
 * end here as a log line, so callers carry on with the set in memory.
 */
#include "reminders/ShownReminders.h"

#include "Storage/AtomicFile.h"
#include "Storage/DataFile.h"
#include "Storage/StorageError.h"
#include "reminders/ReminderLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

QString ShownReminders::pathBeside(const QString &settingsFilePath)
{
    const QFileInfo settings(settingsFilePath);
    // Only the last suffix is cut: "a.b.conf" gives "a.b.reminders.json".
    return settings.absoluteDir().filePath(settings.completeBaseName() + QStringLiteral(".reminders.json"));
}

ShownReminders::ShownReminders(QString path) : m_path(std::move(path))
{
    try {
        const std::optional<QByteArray> bytes = DataFile::readBytes(m_path);
        if (!bytes)
            return;
        // Malformed JSON throws nothing: it gives a null document, whose array is empty, so the
        // record starts without keys.
        const QJsonDocument document = QJsonDocument::fromJson(*bytes);
        for (const QJsonValue &value : document.array()) {
            if (value.isString())
                m_keys.insert(value.toString());
        }
    } catch (const StorageError &error) {
        qCInfo(reminderLog) << "the record of shown reminders can't be read:" << error.payload();
    }
}

void ShownReminders::replace(const QSet<QString> &keys)
{
    if (keys == m_keys)
        return;
    m_keys = keys;
    // A QSet has no fixed order; sorting makes equal sets give the same file.
    QStringList sorted(m_keys.cbegin(), m_keys.cend());
    std::sort(sorted.begin(), sorted.end());
    try {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        // Created private before the first write, whose replacement keeps the file's mode.
        const int created = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (created >= 0)
            ::close(created);
        AtomicFile::write(m_path, QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact));
    } catch (const StorageError &error) {
        qCInfo(reminderLog) << "the record of shown reminders can't be written:" << error.payload();
    }
}
