#pragma once

#include "Storage/Archive.h"

#include <QByteArray>

// The archive exactly as the bytes spell it, before the checks that need all of it (version,
// unique ids, board order): the version as written, tasks and board order in file order.
struct ParsedArchive {
    qint64 version = 0;
    Archive archive;
};

// Throws `StorageError::read` naming the first thing that isn't a well-formed archive.
ParsedArchive parseArchive(const QByteArray &bytes);
