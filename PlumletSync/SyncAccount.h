#pragma once

// The CalDAV account a data file syncs with. The password is never part of it: it lives in
// the desktop's secret service (or is given for one run).
#include <QByteArray>
#include <QString>
#include <QUrl>

struct SyncAccount {
    QUrl server;        // as the user gave it
    QString user;
    QUrl calendar;      // the collection holding the tasks
    QString calendarName;
    QByteArray pinnedSha256;  // a certificate the user chose to trust, hex; empty for none

    bool isSetUp() const { return calendar.isValid() && !calendar.isEmpty(); }
    friend bool operator==(const SyncAccount &, const SyncAccount &) = default;
};
