#pragma once

#include "Archive.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace DataFile {

// The file's bytes, or no value when there is no file at `path` (a first start, a file
// deleted meanwhile, or a data directory that doesn't exist yet). Failures are `read`
// errors whose payload names the file.
std::optional<QByteArray> readBytes(const QString &path);

// The archive those bytes hold; no file reads as an empty archive. Failures are
// `StorageError`s whose payload names the file.
Archive decode(const QString &path, const std::optional<QByteArray> &bytes);

} // namespace DataFile
