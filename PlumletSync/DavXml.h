#pragma once

// WebDAV multistatus answers read with QXmlStreamReader: only the properties sync needs,
// with no document type (so no entities to expand), a bounded depth, and a reason instead
// of a result for anything malformed.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct DavResource {
    QString href;
    int status = 200;   // the response's own status; 200 when it carries properties
    QString etag;
    QByteArray calendarData;
    QString displayName;
    bool isCalendar = false;
    bool holdsTasks = true;  // no component set named means every component
    QString principal;
    QString calendarHome;
};

struct DavMultistatus {
    QList<DavResource> resources;
    QString syncToken;
};

namespace DavXml {

std::optional<DavMultistatus> parse(const QByteArray &xml, QString &reason);

// Request bodies. `escaped` puts text safely inside an element.
QByteArray escaped(const QString &text);
QByteArray propfind(const QList<QByteArray> &properties);
QByteArray syncCollection(const QString &token);
QByteArray todoEtags();
QByteArray multiget(const QStringList &hrefs);
QByteArray mkcalendar(const QString &displayName);

} // namespace DavXml
