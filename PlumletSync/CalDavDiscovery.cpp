/*
 * Walks from a server address to its task calendars with a chain of PROPFIND requests, each answer
 * giving the address for the next. The walk ends early when the address is itself a calendar, and
 * skips the principal's request when the first answer already names the calendar home. Hrefs are
 * resolved against the address last asked, so that address moves along with the walk. Creating a
 * calendar needs the home that discovery found.
 */
#include "CalDavDiscovery.h"

#include "DavXml.h"
#include "SyncError.h"
#include "SyncLog.h"

#include <QUuid>

namespace {

// Depth 0 asks about the resource itself, depth 1 about its direct members too.
const DavClient::Headers depth0{{"Depth", "0"}};
const DavClient::Headers depth1{{"Depth", "1"}};

// Gives no value for a status other than 207 or a body that can't be parsed, so the caller can try
// elsewhere; a `SyncError` from `send` passes through and ends the discovery.
std::optional<DavMultistatus> propfind(DavClient &client, const QUrl &url, const DavClient::Headers &depth,
                                       const QList<QByteArray> &properties)
{
    const DavReply reply = client.send("PROPFIND", url, DavXml::propfind(properties), depth);
    if (reply.status != 207)
        return std::nullopt;
    QString reason;
    auto answer = DavXml::parse(reply.body, reason);
    if (!answer)
        qCInfo(lcSync) << "discovery answer skipped:" << reason;
    return answer;
}

// Without the final slash, resolving "x" against "/dav/home" would give "/dav/x" instead of
// "/dav/home/x".
QUrl directory(const QUrl &url)
{
    QUrl result = url;
    if (!result.path().endsWith(u'/'))
        result.setPath(result.path() + u'/');
    return result;
}

TaskCalendar calendarOf(const QUrl &base, const DavResource &resource)
{
    const QUrl url = directory(base.resolved(QUrl(resource.href)));
    QString name = resource.displayName;
    if (name.isEmpty())
        name = url.path().section(u'/', -2, -2);
    // The fallback name is the last folder of the path: "/dav/tasks/" splits into "", "dav",
    // "tasks" and "", and the section second from the end is "tasks".
    return {url, name};
}

} // namespace

namespace CalDavDiscovery {

CalendarHome discover(DavClient &client, const QUrl &server)
{
    const QList<QByteArray> first{"d:resourcetype", "d:displayname", "d:current-user-principal", "c:calendar-home-set",
                                  "c:supported-calendar-component-set"};
    QUrl at = server;
    std::optional<DavMultistatus> answer = propfind(client, at, depth0, first);
    // An answer is of use if its first resource names a principal or a home, or is a calendar
    // itself.
    const auto foundNothing = [](const std::optional<DavMultistatus> &a) {
        return !a || a->resources.isEmpty()
            || (a->resources.first().principal.isEmpty() && a->resources.first().calendarHome.isEmpty()
                && !a->resources.first().isCalendar);
    };
    if (foundNothing(answer)) {
        // The leading slash replaces the whole path of the user's address, so this asks at the
        // root of the same host.
        at = server.resolved(QUrl(QStringLiteral("/.well-known/caldav")));
        answer = propfind(client, at, depth0, first);
    }
    if (foundNothing(answer))
        throw SyncError(QStringLiteral("在 %1 找不到 CalDAV 账户"), {server.toString(QUrl::RemoveUserInfo)});

    const DavResource &resource = answer->resources.first();
    if (resource.isCalendar) {
        if (!resource.holdsTasks)
            throw SyncError(QStringLiteral("%1 处的日历不支持待办"), {server.toString(QUrl::RemoveUserInfo)});
        // The home stays empty here, as nothing was learnt about where the calendar's siblings
        // live.
        return {QUrl(), {calendarOf(at, resource)}};
    }
    QString home = resource.calendarHome;
    if (home.isEmpty()) {
        const QUrl principal = at.resolved(QUrl(resource.principal));
        const auto principalAnswer = propfind(client, principal, depth0, {"c:calendar-home-set"});
        if (principalAnswer && !principalAnswer->resources.isEmpty())
            home = principalAnswer->resources.first().calendarHome;
        // The home's href came from the principal's answer, so it is resolved against the
        // principal's address below.
        at = principal;
    }
    if (home.isEmpty())
        throw SyncError(QStringLiteral("服务器没有给出此用户的日历主目录"));

    CalendarHome found{directory(at.resolved(QUrl(home))), {}};
    const auto listing = propfind(client, found.home, depth1,
                                  {"d:resourcetype", "d:displayname", "c:supported-calendar-component-set"});
    if (!listing)
        throw SyncError(QStringLiteral("无法列出 %1 处的日历"), {found.home.toString(QUrl::RemoveUserInfo)});
    // A depth 1 listing can also describe the home itself and collections of other kinds; this
    // test drops them.
    for (const DavResource &calendar : listing->resources) {
        if (calendar.isCalendar && calendar.holdsTasks)
            found.calendars.append(calendarOf(found.home, calendar));
    }
    return found;
}

TaskCalendar create(DavClient &client, const QUrl &home, const QString &name)
{
    // A random id names the folder, so `name` needs no URL escaping and two calendars may share a
    // name.
    const QUrl url = home.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + u'/'));
    const DavReply reply = client.send("MKCALENDAR", url, DavXml::mkcalendar(name));
    if (reply.status != 201)
        throw SyncError(QStringLiteral("服务器拒绝创建日历“%1”（HTTP %2）"), {name, QString::number(reply.status)});
    return {url, name};
}

} // namespace CalDavDiscovery
