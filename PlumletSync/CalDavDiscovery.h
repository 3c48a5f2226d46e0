#pragma once

// Finds the task calendars of an account from the address the user gives: that address, or
// its /.well-known/caldav, then the user's principal, the calendar home, and the calendars
// there that hold tasks. Can also make a new task calendar in that home.
#include "DavClient.h"

#include <QList>
#include <QString>
#include <QUrl>

struct TaskCalendar {
    QUrl url;
    QString name;
};

struct CalendarHome {
    QUrl home;                     // empty when the address named one calendar directly
    QList<TaskCalendar> calendars;
};

namespace CalDavDiscovery {

// Throws `SyncError` when the address leads to no CalDAV account.
CalendarHome discover(DavClient &client, const QUrl &server);

TaskCalendar create(DavClient &client, const QUrl &home, const QString &name);

} // namespace CalDavDiscovery
