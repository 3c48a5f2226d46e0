#pragma once

// What the last sync left behind, kept in a file beside the data file: the account, the
// collection's sync token, and for every synced task its href, ETag, original UID, calendar
// text and the copy both sides agreed on, plus a hash of the data file that copy matches.
#include "SyncAccount.h"
#include "SyncedTask.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUuid>

struct SyncEntry {
    QString uid;
    QString path;   // on the server, decoded
    QString etag;
    QByteArray ics;
    SyncedTask base;
};

struct SyncState {
    SyncAccount account;
    QString syncToken;
    QByteArray dataHash;
    QHash<QUuid, SyncEntry> entries;

    // The state file and the sync lock of a data file: beside the file the data really is.
    static QString pathFor(const QString &dataFilePath);
    static QString lockPathFor(const QString &dataFilePath);
    static QByteArray hashOf(const QByteArray &dataFileBytes);

    // No file is a fresh state; a file that can't be read throws `SyncError`.
    static SyncState load(const QString &path);
    // Atomically, readable by the user only.
    void save(const QString &path) const;
};
