/*
 * Feeds hand-written WebDAV answers to DavXml::parse and checks the resources, sync token or
 * refusal that come out, then checks that the request builders escape their text. No server or
 * network is involved. The parser returns an empty result on failure and puts the cause into the
 * string passed to it, which the tests use both as an expectation and as the failure message.
 */
#include "DavXml.h"

#include <QTest>

namespace {

// Wraps the responses in a root element that declares the prefixes d and c; a fragment using
// another prefix would be malformed.
QByteArray multistatus(const QByteArray &inner)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">)"
        + inner + "</d:multistatus>";
}

} // namespace

class TestDavXml : public QObject {
    Q_OBJECT

private slots:
    void readsAChangeList()
    {
        // The two forms a change list can take: a changed item has its status inside propstat,
        // next to the property, while a deleted one has a 404 directly in the response and no
        // properties.
        const QByteArray xml = multistatus(
            "<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag></d:prop>"
            "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
            "<d:response><d:href>/cal/gone.ics</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>"
            "<d:sync-token>http://example.org/sync/7</d:sync-token>");
        QString reason;
        const auto answer = DavXml::parse(xml, reason);
        QVERIFY2(answer, qPrintable(reason));
        QCOMPARE(answer->syncToken, QStringLiteral("http://example.org/sync/7"));
        QCOMPARE(answer->resources.size(), 2);
        // The quotes are part of the etag and have to be kept.
        QCOMPARE(answer->resources[0].etag, QStringLiteral("\"1\""));
        QCOMPARE(answer->resources[0].status, 200);
        QCOMPARE(answer->resources[1].href, QStringLiteral("/cal/gone.ics"));
        QCOMPARE(answer->resources[1].status, 404);
    }

    void readsCalendarsAndSkipsMissingProperties()
    {
        const QByteArray xml = multistatus(
            "<d:response><d:href>/home/tasks/</d:href>"
            "<d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
            "<d:displayname>Tasks &amp; more</d:displayname>"
            "<c:supported-calendar-component-set><c:comp name=\"VTODO\"/></c:supported-calendar-component-set>"
            "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
            "<d:propstat><d:prop><d:getetag>\"should not count\"</d:getetag></d:prop>"
            "<d:status>HTTP/1.1 404 Not Found</d:status></d:propstat></d:response>"
            "<d:response><d:href>/home/events/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/>"
            "</d:resourcetype><c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
            "</c:supported-calendar-component-set></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
            "<d:response><d:href>/home/</d:href><d:propstat><d:prop><d:current-user-principal><d:href>/p/me/</d:href>"
            "</d:current-user-principal><c:calendar-home-set><d:href>/home/</d:href></c:calendar-home-set></d:prop>"
            "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>");
        QString reason;
        const auto answer = DavXml::parse(xml, reason);
        QVERIFY2(answer, qPrintable(reason));
        QCOMPARE(answer->resources.size(), 3);
        const DavResource &tasks = answer->resources[0];
        QVERIFY(tasks.isCalendar);
        QVERIFY(tasks.holdsTasks);
        QCOMPARE(tasks.displayName, QStringLiteral("Tasks & more"));
        // The etag stood in a propstat with status 404, so its value must be ignored although the
        // same response has another propstat with 200.
        QVERIFY(tasks.etag.isEmpty());
        QVERIFY(answer->resources[1].isCalendar);
        // It is a calendar, but its component set names VEVENT alone, so it can't take tasks.
        QVERIFY(!answer->resources[1].holdsTasks);
        QCOMPARE(answer->resources[2].principal, QStringLiteral("/p/me/"));
        QCOMPARE(answer->resources[2].calendarHome, QStringLiteral("/home/"));
        // This response has further href elements inside its properties. The one in the principal,
        // /p/me/, must not replace the address of the resource itself.
        QCOMPARE(answer->resources[2].href, QStringLiteral("/home/"));
    }

    void refusesHostileOrBrokenXml_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("reasonPart");
        // Expanded, b would be four times "aaaa", 16 characters. That is harmless in size, so the
        // refusal has to come from the document type itself and not from a limit on length.
        QTest::newRow("nested entities")
            << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                          R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>&b;</d:href></d:response></d:multistatus>)")
            << QStringLiteral("document type");
        QTest::newRow("an external entity")
            << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
                          R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>&x;</d:href></d:response></d:multistatus>)")
            << QStringLiteral("document type");
        // The 100 levels are properly closed, so depth is the one thing wrong with this input.
        QTest::newRow("nested too deeply")
            << multistatus(QByteArray("<d:x>").repeated(100) + QByteArray("</d:x>").repeated(100)) << QStringLiteral("deeply");
        QTest::newRow("unclosed") << QByteArray("<d:multistatus xmlns:d=\"DAV:\"><d:response>") << QStringLiteral("malformed");
        QTest::newRow("not XML") << QByteArray("Internal Server Error") << QStringLiteral("malformed");
    }

    void refusesHostileOrBrokenXml()
    {
        // Runs once for each row of the _data slot above; the column names must match those given
        // there.
        QFETCH(QByteArray, xml);
        QFETCH(QString, reasonPart);
        QString reason;
        QVERIFY(!DavXml::parse(xml, reason));
        // Checks the cause too, so that a row refused for some other reason doesn't pass.
        QVERIFY2(reason.contains(reasonPart), qPrintable(reason));
    }

    void requestBodiesEscapeText()
    {
        QVERIFY(DavXml::multiget({QStringLiteral("/cal/a&b<c>.ics")}).contains("/cal/a&amp;b&lt;c&gt;.ics"));
        QVERIFY(DavXml::mkcalendar(QStringLiteral("<tuvelle>")).contains("&lt;tuvelle&gt;"));
        QString reason;
        // Parsing serves as the check for well-formed XML here: a bare & in the token "t&1" would
        // make the body malformed.
        QVERIFY2(DavXml::parse(DavXml::syncCollection(QStringLiteral("t&1")), reason), qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(TestDavXml)
#include "TestDavXml.moc"
