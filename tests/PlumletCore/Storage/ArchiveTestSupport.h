#pragma once

// Data files written by hand for the archive's tests, and what reading one refuses.
#include "Storage/Archive.h"
#include "Storage/StorageError.h"

#include <QByteArray>
#include <QUuid>

inline const QUuid idA = QUuid::fromString(u"AAAAAAAA-0000-4000-8000-000000000001");

// A file holding `items` (task objects, comma-separated); `rest` goes after the items.
inline QByteArray fileJson(const QByteArray &items, const QByteArray &rest = "")
{
    return R"({"version":1,"items":[)" + items + "]" + rest + "}";
}

// The error reading `bytes` throws; a write error saying so when it reads.
inline StorageError decodeFailure(const QByteArray &bytes)
{
    try {
        Archive::decode(bytes);
    } catch (const StorageError &error) {
        return error;
    }
    return StorageError::write(QStringLiteral("decoding succeeded"));
}
