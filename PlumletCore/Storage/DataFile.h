#pragma once

// Finding and reading the data file on disk: where it really lives, whether it may be read
// at all, and its folder. Only a regular file is ever read; a link is followed to its target.

#include "Storage/Archive.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace DataFile {

// Where the data really lives: `path` itself, or for a symbolic link the file it finally
// names, even when that file doesn't exist yet. Files that belong to the data (its lock,
// backups, sync state) live beside this path.
QString resolvedPath(const QString &path);

// The file a change reads and replaces: `resolvedPath(path)`, once it is sure to name the
// very file `path` leads to. A dangling link, a link loop or a folder on the way that is not
// a folder throw `read`: nothing may be written for them.
QString target(const QString &path);

// Creates `directory` and any missing folder above it, private to the user (0700 whatever
// the umask); folders that exist keep their mode. Throws `write` naming the folder, or for
// an empty name saying that none was given.
void createFolder(const QString &directory);

// The file's bytes, or no value when there is no file at `path` (a first start, a file
// deleted meanwhile, or a data directory that doesn't exist yet). Anything but a regular
// file (a FIFO, a device, a folder) and a dangling link are `read` errors, found without
// blocking and without reading; a regular file is read no further than its size. The
// payload of every failure names the file.
std::optional<QByteArray> readBytes(const QString &path);

// The archive those bytes hold; no file reads as an empty archive. Failures are
// `StorageError`s whose payload names the file.
Archive decode(const QString &path, const std::optional<QByteArray> &bytes);

} // namespace DataFile
