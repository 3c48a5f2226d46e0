#pragma once

// Checks an account and remembers it for a data file: finds the task calendars, picks the one
// named (or makes it), and keeps the account in the sync state. A different calendar than
// before starts the sync afresh.
#include "CalDavDiscovery.h"
#include "SyncAccount.h"

#include <QString>

namespace SyncSetup {

struct Result {
    SyncAccount account;
    QList<TaskCalendar> calendars;  // every task calendar found
    bool created = false;
};

// The calendar named `calendarName` (display name or last path piece), else a new one by
// that name. Throws `SyncError`.
Result run(const QString &dataFilePath, const SyncAccount &wanted, const QString &calendarName, const QString &password,
           int timeoutMs = 30000);

} // namespace SyncSetup
