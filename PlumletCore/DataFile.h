#pragma once

#include "Archive.h"

#include <QString>

namespace DataFile {

// The archive in the file at `path`; no file there reads as an empty archive. Failures are
// `StorageError`s whose payload names the file.
Archive read(const QString &path);

} // namespace DataFile
