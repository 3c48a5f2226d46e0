#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Copies of the data file in a "backups" folder beside it (beside the file a link names),
// so a task lost to a mistake that undo can no longer reach can still be brought back.
// Each copy is named after the local time it was made ("todos-2026-12-16-091500.json");
// only the newest `kept` stay. Copies are private to the user: folder 0700, files 0600.
// None of these take the data file's lock: the file is only ever replaced whole, so a read
// sees one complete version of it.
namespace Backups {

inline constexpr int kept = 14;

// The folder that holds the copies of the data file at `dataFilePath`.
QString folder(const QString &dataFilePath);

// Copies the data file as it stands now and gives the copy's name; an empty name when there
// is no data file yet. Throws `StorageError` (`read` or `write`) naming the file.
QString copyNow(const QString &dataFilePath);

// Keeps `bytes` as the copy made at `at` and gives its name; throws `StorageError::write`.
QString keep(const QString &dataFilePath, const QByteArray &bytes, const QDateTime &at);

// Whether a copy was made on the local day `day`.
bool madeOn(const QString &dataFilePath, QDate day);

// The copies' names, newest first.
QStringList list(const QString &dataFilePath);

// The bytes of the copy called `name`, which must be one `list` gives. Throws
// `StorageError::read` for any other name or a copy that can't be read.
QByteArray read(const QString &dataFilePath, const QString &name);

} // namespace Backups
