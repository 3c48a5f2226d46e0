#pragma once

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Replaces the file at `path` with `bytes` so that a reader sees either the old or the new
// file, never a part of one, and the new one survives a crash once this returns.
// Throws `StorageError::write` naming the file; on failure the old file is as it was and no
// temporary file is left. Call it with the data file's lock held: it also removes the
// temporary files of a writer that died mid-change. `path` names the file itself, never a
// link to it (the rename would replace the link). A new file is created 0600 whatever the
// umask; a file that exists keeps its mode.
void write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
