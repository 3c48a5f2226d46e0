/*
 * Sets up the account for a data file while holding its sync lock, from discovery through choosing
 * or creating a calendar to saving the choice. The state is written last, so a failure before that
 * leaves the previous one untouched.
 */
#include "SyncSetup.h"

#include "SyncLock.h"
#include "SyncState.h"

namespace SyncSetup {

Result run(const QString &dataFilePath, const SyncAccount &wanted, const QString &calendarName, const QString &password,
           int timeoutMs)
{
    DavClient::checkScheme(wanted.server);
    const SyncLock lock(dataFilePath);
    DavClient client(wanted, password, timeoutMs);
    const CalendarHome home = CalDavDiscovery::discover(client, wanted.server);
    Result result{wanted, home.calendars, false};
    std::optional<TaskCalendar> chosen;
    for (const TaskCalendar &calendar : home.calendars) {
        // For a path such as "/cal/work/" the piece after the last slash is empty, so index -2
        // gives "work". The loop runs on, so the last match wins.
        if (calendar.name == calendarName || calendar.url.path().section(u'/', -2, -2) == calendarName)
            chosen = calendar;
    }
    if (!chosen && home.home.isEmpty() && !home.calendars.isEmpty())
        chosen = home.calendars.first();  // the address named one calendar
    if (!chosen) {
        chosen = CalDavDiscovery::create(client, home.home, calendarName);
        result.created = true;
        result.calendars.append(*chosen);
    }
    result.account.calendar = chosen->url;
    result.account.calendarName = chosen->name;

    const QString statePath = SyncState::pathFor(dataFilePath);
    SyncState state = SyncState::load(statePath);
    // Entries, sync token and data hash describe one user's calendar and mean nothing for another.
    if (state.account.calendar != result.account.calendar || state.account.user != result.account.user)
        state = SyncState{};
    state.account = result.account;
    state.save(statePath);
    return result;
}

} // namespace SyncSetup
