/*
 * Reads multistatus XML into plain resources in one forward pass and builds the XML bodies that
 * sync sends. While parsing, a response and, inside it, a propstat are open scopes; text goes to
 * the scope it was found in, and a propstat's values reach its response only at the end tag, once
 * its status is known. A stack of open element names tells which property an href sits in. The
 * builders share no state with the parser.
 */
#include "DavXml.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace {

const QString dav = QStringLiteral("DAV:");
const QString caldav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
constexpr int deepest = 32;

int statusCode(const QString &line)
{
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.simplified().split(u' ');
    // Gives 0 when there is no second word or it isn't a number; keep then drops the propstat, as
    // 0 is below 200.
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// The properties of one propstat, kept only if its status says they exist.
struct Found {
    DavResource values;
    bool calendarSeen = false;
    bool componentSetSeen = false;
    bool todoSeen = false;
    // Stands when a propstat carries no status element, so its values are then kept.
    int status = 200;
};

// Adds up the propstats of one response. Given one with status 200 and an ETag and another with
// 404 and an empty displayname, the resource gets the ETag and the second changes nothing. Empty
// values never overwrite what an earlier propstat brought.
void keep(DavResource &resource, const Found &found)
{
    if (found.status < 200 || found.status >= 300)
        return;
    const DavResource &v = found.values;
    if (!v.etag.isEmpty())
        resource.etag = v.etag;
    if (!v.calendarData.isEmpty())
        resource.calendarData = v.calendarData;
    if (!v.displayName.isEmpty())
        resource.displayName = v.displayName;
    if (!v.principal.isEmpty())
        resource.principal = v.principal;
    if (!v.calendarHome.isEmpty())
        resource.calendarHome = v.calendarHome;
    // Or-ed, so that a later propstat without a resourcetype doesn't undo an earlier one.
    resource.isCalendar = resource.isCalendar || found.calendarSeen;
    if (found.componentSetSeen)
        resource.holdsTasks = found.todoSeen;
}

} // namespace

namespace DavXml {

std::optional<DavMultistatus> parse(const QByteArray &xml, QString &reason)
{
    QXmlStreamReader reader(xml);
    DavMultistatus result;
    std::optional<DavResource> response;
    std::optional<Found> propstat;
    QStringList path;  // "ns|name" of the open elements
    // Looks for the element anywhere among the open ones, not just as the direct parent, and
    // compares the namespace too, so the prefixes a server picks don't matter.
    const auto inside = [&path](const QString &ns, const char *name) {
        return path.contains(ns + u'|' + QLatin1String(name));
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            reason = QStringLiteral("an XML answer with a document type");
            return std::nullopt;
        }
        if (token == QXmlStreamReader::StartElement) {
            const QString ns = reader.namespaceUri().toString();
            const QString name = reader.name().toString();
            path.append(ns + u'|' + name);
            // Checked as elements open: the 33rd level ends the parse.
            if (path.size() > deepest) {
                reason = QStringLiteral("an XML answer nested too deeply");
                return std::nullopt;
            }
            if (ns == dav && name == QLatin1String("response")) {
                response = DavResource{};
            } else if (ns == dav && name == QLatin1String("propstat") && response) {
                propstat = Found{};
            } else if (propstat && ns == caldav && name == QLatin1String("calendar") && inside(dav, "resourcetype")) {
                propstat->calendarSeen = true;
            } else if (propstat && ns == caldav && name == QLatin1String("comp")) {
                propstat->componentSetSeen = true;
                if (reader.attributes().value(QLatin1String("name")).compare(QLatin1String("VTODO"), Qt::CaseInsensitive) == 0)
                    propstat->todoSeen = true;
            } else if (propstat && ns == caldav && name == QLatin1String("supported-calendar-component-set")) {
                // Even a set with no comp inside counts as seen, and then holdsTasks becomes
                // false.
                propstat->componentSetSeen = true;
            } else if ((ns == dav
                        && (name == QLatin1String("href") || name == QLatin1String("status")
                            || name == QLatin1String("getetag") || name == QLatin1String("displayname")
                            || name == QLatin1String("sync-token")))
                       || (ns == caldav && name == QLatin1String("calendar-data"))) {
                const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                // readElementText has already consumed the end tag, so the EndElement branch never
                // sees it. Without this the path would keep a closed element, and inside would
                // match for whatever follows.
                path.removeLast();
                if (reader.hasError())
                    break;
                // The collection's new token stands beside the responses, so one found inside a
                // response is ignored.
                if (name == QLatin1String("sync-token") && !response) {
                    result.syncToken = text;
                } else if (name == QLatin1String("href") && propstat && inside(dav, "current-user-principal")) {
                    propstat->values.principal = text;
                } else if (name == QLatin1String("href") && propstat && inside(caldav, "calendar-home-set")) {
                    propstat->values.calendarHome = text;
                } else if (name == QLatin1String("href") && response && !propstat) {
                    // An href outside any propstat is the resource's own address; the two tests
                    // above have taken those that are property values.
                    response->href = text;
                } else if (name == QLatin1String("status") && propstat) {
                    // The same element name occurs at two levels: here it judges the properties,
                    // below it speaks for the whole response, like the 404 that marks a deleted
                    // item.
                    propstat->status = statusCode(text);
                } else if (name == QLatin1String("status") && response) {
                    response->status = statusCode(text);
                } else if (name == QLatin1String("getetag") && propstat) {
                    propstat->values.etag = text;
                } else if (name == QLatin1String("displayname") && propstat) {
                    propstat->values.displayName = text;
                } else if (name == QLatin1String("calendar-data") && propstat) {
                    propstat->values.calendarData = text.toUtf8();
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString ns = reader.namespaceUri().toString();
            const QString name = reader.name().toString();
            if (!path.isEmpty())
                path.removeLast();
            if (ns == dav && name == QLatin1String("propstat") && response && propstat) {
                // Waits for the end tag because the status may come after the properties it
                // judges.
                keep(*response, *propstat);
                propstat.reset();
            } else if (ns == dav && name == QLatin1String("response") && response) {
                // A response without an href can't be matched to an item, so it is dropped.
                if (!response->href.isEmpty())
                    result.resources.append(*response);
                response.reset();
            }
        }
    }
    // Reached both from the break above and when the input ends too early, since atEnd is also
    // true after an error. A truncated answer therefore gives a reason, not a partial list that
    // could pass for a complete one.
    if (reader.hasError()) {
        reason = QStringLiteral("a malformed XML answer (%1)").arg(reader.errorString());
        return std::nullopt;
    }
    return result;
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Each property must be a name with the prefix d: or c:, such as d:getetag, because those are the
// prefixes declared here; names go in without escaping.
QByteArray propfind(const QList<QByteArray> &properties)
{
    QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                      R"(<d:propfind xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop>)";
    for (const QByteArray &property : properties)
        body += '<' + property + "/>";
    return body + "</d:prop></d:propfind>";
}

// An empty token asks for everything in the collection; Run::listByToken relies on that for a
// first run and after the server has forgotten a token.
QByteArray syncCollection(const QString &token)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><d:sync-collection xmlns:d="DAV:"><d:sync-token>)"
        + escaped(token) + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
}

// The filter matches calendar objects that contain a VTODO, so events in a mixed calendar aren't
// listed.
QByteArray todoEtags()
{
    return R"(<?xml version="1.0" encoding="utf-8"?>)"
           R"(<c:calendar-query xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:prop><d:getetag/></d:prop>)"
           R"(<c:filter><c:comp-filter name="VCALENDAR"><c:comp-filter name="VTODO"/></c:comp-filter></c:filter>)"
           R"(</c:calendar-query>)";
}

QByteArray multiget(const QStringList &hrefs)
{
    QByteArray body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                      R"(<c:calendar-multiget xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">)"
                      R"(<d:prop><d:getetag/><c:calendar-data/></d:prop>)";
    for (const QString &href : hrefs)
        body += "<d:href>" + escaped(href) + "</d:href>";
    return body + "</c:calendar-multiget>";
}

QByteArray mkcalendar(const QString &displayName)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>)"
           R"(<c:mkcalendar xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav"><d:set><d:prop><d:displayname>)"
        + escaped(displayName)
        + R"(</d:displayname><c:supported-calendar-component-set><c:comp name="VTODO"/></c:supported-calendar-component-set>)"
          R"(</d:prop></d:set></c:mkcalendar>)";
}

} // namespace DavXml
