#pragma once

#include "Storage/Archive.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace DataFile {

// Where the data really lives: `path` itself, or for a symbolic link the file it finally
// names, even when that file doesn't exist yet. Files that belong to the data (its lock,
// backups, sync state) live beside this path.
QString resolvedPath(const QString &path);

// The file's bytes, or no value when there is no file at `path` (a first start, a file
// deleted meanwhile, or a data directory that doesn't exist yet). Failures are `read`
// errors whose payload names the file.
std::optional<QByteArray> readBytes(const QString &path);

// The archive those bytes hold; no file reads as an empty archive. Failures are
// `StorageError`s whose payload names the file.
Archive decode(const QString &path, const std::optional<QByteArray> &bytes);

} // namespace DataFile
