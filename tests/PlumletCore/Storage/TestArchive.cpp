/*
 * Checks how the task file is written and read. Archives built in memory are compared with exact
 * bytes or sent through encode and decode, and files put together by hand show what decode
 * refuses, tolerates and reorders. For refusals decodeFailure turns the thrown error into a value,
 * so a data row can state the expected kind and part of the reason. The helpers take instants in
 * seconds, whereas the JSON holds milliseconds.
 */
#include "ArchiveTestSupport.h"

#include <QTest>

Q_DECLARE_METATYPE(StorageError::Case)

namespace {

const QUuid idB = QUuid::fromString(u"BBBBBBBB-0000-4000-8000-000000000002");
const QUuid idC = QUuid::fromString(u"CCCCCCCC-0000-4000-8000-000000000003");

// Leaves the deadline and the completion empty, so a test sets just the fields it is about.
TodoItem task(const QUuid &id, double createdAt, const QString &text = QStringLiteral("task"))
{
    return {id, text, TodoPriority::normal, instantFromSeconds(createdAt), std::nullopt, std::nullopt};
}

// One task object as a file would hold it; `extra` is spliced in as further members.
QByteArray taskJson(const char *id, const char *extra = "")
{
    // `extra` has to start with its own comma, since it follows directly after createdAt.
    return QByteArray(R"({"id":")") + id + R"(","text":"t","priority":"normal","createdAt":1000)" + extra + "}";
}

// A file with one task whose text is `text`, put in unescaped.
QByteArray withText(const QByteArray &text)
{
    // Raw bytes reach the file this way, which the rows on invalid UTF-8 need. A quotation mark in
    // `text` would end the string early.
    return fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","priority":"low","createdAt":1,"text":")" + text + "\"}");
}

// Reduces a list to its ids, so a test on order is not disturbed by the other fields.
QList<QUuid> ids(const QList<TodoItem> &tasks)
{
    QList<QUuid> result;
    for (const TodoItem &t : tasks)
        result.append(t.id);
    return result;
}

// What the archive built in encodesSortedIndentedWithPlainNumbers must encode to.
const QByteArray expectedEncoding = R"({
  "boardOrder": [
    "AAAAAAAA-0000-4000-8000-000000000001",
    "BBBBBBBB-0000-4000-8000-000000000002"
  ],
  "items": [
    {
      "completedAt": 1765000200062.5,
      "createdAt": 1765000100500,
      "dueAt": 1765086400000,
      "id": "BBBBBBBB-0000-4000-8000-000000000002",
      "priority": "high",
      "text": "call mom 明天"
    },
    {
      "createdAt": 1765000000000,
      "id": "AAAAAAAA-0000-4000-8000-000000000001",
      "priority": "normal",
      "text": "buy milk"
    }
  ],
  "version": 1
}
)";

} // namespace

class TestArchive : public QObject {
    Q_OBJECT

private slots:
    // Compares every byte: member names are sorted, optional fields without a value are left out,
    // and items go from newest to oldest. `done` is added second but was created 100.5 seconds
    // later, so it is written first. The board order keeps its own sequence.
    void encodesSortedIndentedWithPlainNumbers()
    {
        Archive archive;
        TodoItem open = task(idA, 1765000000, QStringLiteral("buy milk"));
        TodoItem done = task(idB, 1765000100.5, QStringLiteral("call mom 明天"));
        done.priority = TodoPriority::high;
        done.dueAt = instantFromSeconds(1765086400);
        // Becomes 1765000200062.5 in milliseconds, so fractions must be kept and written without
        // an exponent. The fraction .0625 is exact in binary, which keeps the expected digits free
        // of rounding.
        done.completedAt = instantFromSeconds(1765000200.0625);
        archive.items = {open, done};
        archive.boardOrder = QList<QUuid>{idA, idB};

        QCOMPARE(archive.encode(), expectedEncoding);
    }

    void encodeLeavesOutAbsentBoardOrder()
    {
        Archive archive;
        archive.items = {task(idA, 1)};
        const QByteArray bytes = archive.encode();
        QVERIFY(!bytes.contains("boardOrder"));
        QVERIFY(!bytes.contains("null"));
    }

    void encodeRefusesNonFiniteInstants()
    {
        Archive archive;
        TodoItem broken = task(idA, 1);
        // JSON has no number for infinity, so encoding has to stop here instead of writing a file
        // that could not be read back.
        broken.dueAt = instantFromSeconds(std::numeric_limits<double>::infinity());
        archive.items = {broken};
        try {
            archive.encode();
            // Reached only if encode() returns, that is, if the infinite value was accepted.
            QFAIL("an infinite deadline was encoded");
        } catch (const StorageError &error) {
            QCOMPARE(error.kind(), StorageError::Case::write);
        }
    }

    // The items of a row must be listed from newest to oldest, with ties in the wanted order.
    // decode sorts them that way, and the comparison looks at the order too, so a row in another
    // order would fail although nothing was lost.
    void roundTrip_data()
    {
        QTest::addColumn<Archive>("archive");
        Archive empty;
        QTest::newRow("empty") << empty;

        Archive full;
        // The quotation marks, the backslash and the tab have to be escaped in JSON, while the
        // accents and the emoji need more than one byte each.
        TodoItem a = task(idA, 1765000000.25, QStringLiteral("naïve café 明天 🎉 \"q\" \\ \t tab"));
        // A negative value lies before 1970, here with half a second that must survive as well.
        a.dueAt = instantFromSeconds(-86400.5);
        TodoItem b = task(idB, 1765000000.25, QStringLiteral("same instant, later in file"));
        b.completedAt = instantFromSeconds(1765000001);
        b.priority = TodoPriority::low;
        // A NUL at the front must neither end the text nor reach the file as a raw byte, because
        // JSON allows control characters in strings only in escaped form.
        TodoItem c = task(idC, 12, QString(QChar(0)) + QStringLiteral("nul inside\nand a line break"));
        c.priority = TodoPriority::high;
        full.items = {a, b, c};
        full.boardOrder = QList<QUuid>{idC, idA, idB};
        QTest::newRow("dates, priorities, odd text, board order") << full;

        Archive far;
        // 9.0e15 seconds are 9.0e18 milliseconds. That is above 2^53, where a double no longer
        // holds every whole number, but still below 2^63, about 9.22e18.
        far.items = {task(idA, 9.0e15)};
        QTest::newRow("instant beyond 2^53 milliseconds") << far;

        Archive farther;
        // 1.0e17 seconds are 1.0e20 milliseconds, too large for a signed 64-bit integer, so a
        // conversion through one would spoil the value.
        farther.items = {task(idA, 1.0e17)};
        QTest::newRow("instant beyond 2^63 milliseconds") << farther;
    }

    void roundTrip()
    {
        QFETCH(Archive, archive);
        // encode() runs on a copy, so the comparison uses the archive just as the row built it.
        Archive copy = archive;
        QCOMPARE(Archive::decode(copy.encode()), archive);
    }

    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<StorageError::Case>("kind");
        // Looked for as a part of the payload, so a row may give just the telling words and need
        // not repeat the whole message.
        QTest::addColumn<QString>("reason");
        const auto read = StorageError::Case::read;
        // A second task with the id of idA. It starts with a comma so that it can be put straight
        // after another task.
        const auto dup = R"(,{"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"u","priority":"low","createdAt":5})";

        QTest::newRow("empty file") << QByteArray() << read << "not valid JSON at byte 0";
        QTest::newRow("only white space") << QByteArray(" \n\t ") << read << "not valid JSON";
        // The file ends in “}]}”, so cutting three bytes removes the end of the task, of the list
        // and of the file.
        QTest::newRow("truncated") << fileJson(taskJson(idA.toByteArray(QUuid::WithoutBraces))).chopped(3) << read
                                   << "not valid JSON";
        QTest::newRow("array at the top") << QByteArray("[]") << read << "does not hold a JSON object";
        QTest::newRow("NaN literal") << QByteArray(R"({"version":NaN,"items":[]})") << read << "not valid JSON";
        // From here on the bytes are broken in different ways: a continuation byte with no lead
        // byte, bytes that never occur in UTF-8, a slash spelt with two bytes, the surrogate
        // U+D800, and U+110000, one past the last code point.
        QTest::newRow("invalid UTF-8: stray continuation byte") << withText("\x80") << read << "not valid UTF-8";
        QTest::newRow("invalid UTF-8: bytes FF FE") << withText("\xff\xfe") << read << "not valid UTF-8";
        QTest::newRow("invalid UTF-8: overlong slash") << withText("\xc0\xaf") << read << "not valid UTF-8";
        QTest::newRow("invalid UTF-8: encoded surrogate") << withText("\xed\xa0\x80") << read << "not valid UTF-8";
        QTest::newRow("invalid UTF-8: beyond U+10FFFF") << withText("\xf4\x90\x80\x80") << read << "not valid UTF-8";
        // E6 98 are the first two bytes of a three-byte character. The JSON is cut off as well,
        // but the encoding is what gets reported.
        QTest::newRow("invalid UTF-8: cut off at the end") << QByteArray("{\"a\":\"\xe6\x98") << read << "not valid UTF-8";
        // The faulty byte sits in a member that would otherwise be ignored, so the check has to
        // cover the whole file and not just the fields that are read.
        QTest::newRow("invalid UTF-8 in an unknown key") << fileJson("", ",\"\xc3\":1") << read << "not valid UTF-8";
        // A parser that calls itself for each bracket could run out of stack at 200000 levels; the
        // expected result is an ordinary read error.
        QTest::newRow("deeply nested, never closed")
            << QByteArray(R"({"version":1,"items":[],"x":)") + QByteArray(200000, '[') << read << "not valid JSON";
        // The brackets are never closed here either, yet the answer is that the top is no object,
        // so that is settled before the rest is parsed.
        QTest::newRow("array at the top, deeply nested") << QByteArray(200000, '[') << read << "does not hold a JSON object";
        QTest::newRow("no version") << QByteArray(R"({"items":[]})") << read << "missing key \"version\"";
        QTest::newRow("version as text") << QByteArray(R"({"version":"1","items":[]})") << read
                                         << "\"version\" is not an integer";
        QTest::newRow("fractional version") << QByteArray(R"({"version":1.5,"items":[]})") << read
                                            << "\"version\" is not an integer";
        QTest::newRow("no items") << QByteArray(R"({"version":1})") << read << "missing key \"items\"";
        QTest::newRow("items not an array") << QByteArray(R"({"version":1,"items":{}})") << read
                                            << "\"items\" is not an array";
        // Tasks are counted from 1 in the messages.
        QTest::newRow("task not an object") << fileJson("1") << read << "not an object in task 1";
        QTest::newRow("task without id") << fileJson(R"({"text":"t","priority":"low","createdAt":1})") << read
                                         << "missing key \"id\" in task 1";
        QTest::newRow("task without text")
            << fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001") + R"(,{"id":"BBBBBBBB-0000-4000-8000-000000000002","priority":"low","createdAt":1})")
            << read << "missing key \"text\" in task 2";
        QTest::newRow("task without priority")
            << fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"t","createdAt":1})") << read
            << "missing key \"priority\"";
        QTest::newRow("task without createdAt")
            << fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"t","priority":"low"})") << read
            << "missing key \"createdAt\"";
        // A missing creation time cannot be made up for, so null is refused here. For dueAt and
        // completedAt null is accepted and means no value, as readsLenientParts shows.
        QTest::newRow("createdAt null")
            << fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"t","priority":"low","createdAt":null})")
            << read << "\"createdAt\" is not a number";
        QTest::newRow("text a number")
            << fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":7,"priority":"low","createdAt":1})")
            << read << "\"text\" is not a string";
        QTest::newRow("priority in other letter case")
            << fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"t","priority":"High","createdAt":1})")
            << read << "\"priority\" is not low, normal or high";
        QTest::newRow("unknown priority")
            << fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"t","priority":"urgent","createdAt":1})")
            << read << "\"priority\"";
        QTest::newRow("dueAt a text") << fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001", R"(,"dueAt":"soon")"))
                                      << read << "\"dueAt\" is not a number";
        QTest::newRow("completedAt false")
            << fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001", R"(,"completedAt":false)")) << read
            << "\"completedAt\" is not a number";
        QTest::newRow("id not a UUID") << fileJson(taskJson("not-a-uuid")) << read << "\"id\" in task 1 is not a UUID";
        // QUuid::fromString takes an id in braces, so the file's stricter form needs a check of
        // its own.
        QTest::newRow("id in braces") << fileJson(taskJson("{AAAAAAAA-0000-4000-8000-000000000001}")) << read
                                      << "is not a UUID";
        QTest::newRow("id without hyphens") << fileJson(taskJson("AAAAAAAA000040008000000000000001")) << read
                                            << "is not a UUID";
        QTest::newRow("id with a non-hex digit") << fileJson(taskJson("AAAAAAAG-0000-4000-8000-000000000001")) << read
                                                 << "is not a UUID";
        // An entry that is no id refuses the whole file. A well-formed order that does not fit the
        // tasks is merely dropped, see boardOrderChecks.
        QTest::newRow("board order entry not a UUID")
            << fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001"), R"(,"boardOrder":["x"])") << read
            << "entry 1 of \"boardOrder\" is not a UUID";
        QTest::newRow("board order not an array")
            << fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001"), R"(,"boardOrder":"x")") << read
            << "\"boardOrder\" is not an array";
        QTest::newRow("version 2") << QByteArray(R"({"version":2,"items":[]})") << StorageError::Case::unsupportedVersion
                                   << "";
        // An older number is refused like a newer one; there is no conversion from version 0.
        QTest::newRow("version 0") << QByteArray(R"({"version":0,"items":[]})") << StorageError::Case::unsupportedVersion
                                   << "";
        QTest::newRow("duplicate ids")
            << fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001") + dup) << StorageError::Case::duplicateID << "";
        // Ids are compared as values and not as text, so “aaaaaaaa…” and “AAAAAAAA…” are the same
        // task.
        QTest::newRow("duplicate ids differing in letter case")
            << fileJson(taskJson("aaaaaaaa-0000-4000-8000-000000000001") + dup) << StorageError::Case::duplicateID << "";
        QTest::newRow("newer version checked before duplicates")
            << QByteArray(R"({"version":2,"items":[)" + taskJson("AAAAAAAA-0000-4000-8000-000000000001") + dup + "]}")
            << StorageError::Case::unsupportedVersion << "";
        // The empty task is reported although the version is wrong too. With the row above this
        // fixes the order of the checks: the fields of the tasks, then the version, then repeated
        // ids.
        QTest::newRow("malformed task checked before version")
            << QByteArray(R"({"version":2,"items":[{}]})") << read << "missing key \"id\"";
    }

    void readFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(StorageError::Case, kind);
        QFETCH(QString, reason);
        const StorageError error = decodeFailure(bytes);
        // A file that decodes after all comes back from decodeFailure as a write error. No row
        // expects that kind, so the comparison fails here.
        QCOMPARE(error.kind(), kind);
        QVERIFY2(error.payload().contains(reason), qPrintable(error.payload()));
    }

    // Reading is tolerant where nothing is lost that the program needs: unknown members are
    // skipped, null stands for an absent date, a text may be empty, and spaces around it stay.
    void readsLenientParts()
    {
        const QByteArray bytes = R"({"version":1,"theme":"dark","items":[
            {"id":"aaaaaaaa-0000-4000-8000-000000000001","text":"  kept as is ","priority":"low",
             "createdAt":1000,"dueAt":null,"completedAt":null,"colour":"red"},
            {"id":"BBBBBBBB-0000-4000-8000-000000000002","text":"","priority":"high","createdAt":2500.5}]})";
        Archive archive = Archive::decode(bytes);
        QCOMPARE(archive.items.size(), 2);
        // The first task in the file comes second here, since its creation time of 1000 is earlier
        // than 2500.5.
        QCOMPARE(archive.items[1].id, idA);
        QCOMPARE(archive.items[1].text, QStringLiteral("  kept as is "));
        QVERIFY(!archive.items[1].dueAt);
        QVERIFY(!archive.items[1].isCompleted());
        QCOMPARE(archive.items[0].text, QString());
        // The file's 2500.5 milliseconds are 2.5005 seconds.
        QCOMPARE(archive.items[0].createdAt, instantFromSeconds(2.5005));

        // Writing the archive again leaves out the unknown members and the nulls, and the id that
        // was read in small letters is written in capitals.
        const QByteArray written = archive.encode();
        QVERIFY(!written.contains("theme"));
        QVERIFY(!written.contains("colour"));
        QVERIFY(!written.contains("null"));
        QVERIFY(written.contains("\"AAAAAAAA-0000-4000-8000-000000000001\""));
    }

    void skipsDeeplyNestedUnknownValues()
    {
        // The innermost object has a member “items” as well. It must not be taken for the file's
        // own list, and skipping 100000 levels must not depend on the depth of the call stack.
        const QByteArray nested = QByteArray(100000, '[') + QByteArray("{\"items\":1}") + QByteArray(100000, ']');
        const Archive archive = Archive::decode(fileJson(taskJson("AAAAAAAA-0000-4000-8000-000000000001", ",\"x\":" + nested),
                                                         ",\"extra\":" + nested));
        QCOMPARE(archive.items.size(), 1);
        QCOMPARE(archive.items.first().id, idA);
    }

    // Each repeated member would change the result if the last one counted: version 2 would be
    // refused, “items” would be no array, and the text would be “second”.
    void firstOfRepeatedKeysCounts()
    {
        const Archive archive = Archive::decode(
            R"({"version":1,"version":2,"items":[{"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"first",)"
            R"("text":"second","priority":"low","createdAt":1}],"items":7})");
        QCOMPARE(archive.items.size(), 1);
        QCOMPARE(archive.items.first().text, QStringLiteral("first"));
    }

    // The oldest task is first in the file and must end up last. The two created at 3000 keep
    // their order from the file, so the sort has to be stable.
    void sortsNewestFirstKeepingTies()
    {
        const QByteArray bytes = fileJson(
            R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"old","priority":"low","createdAt":1000},
               {"id":"BBBBBBBB-0000-4000-8000-000000000002","text":"tie 1","priority":"low","createdAt":3000},
               {"id":"CCCCCCCC-0000-4000-8000-000000000003","text":"tie 2","priority":"low","createdAt":3000})");
        const Archive archive = Archive::decode(bytes);
        QCOMPARE(ids(archive.items), (QList<QUuid>{idB, idC, idA}));
    }

    // A board order is kept if it names each task exactly once; otherwise it is dropped without an
    // error and the file still loads.
    void boardOrderChecks_data()
    {
        QTest::addColumn<QByteArray>("boardOrder");
        QTest::addColumn<bool>("kept");
        QTest::newRow("every id once") << QByteArray(R"(["cccccccc-0000-4000-8000-000000000003","AAAAAAAA-0000-4000-8000-000000000001","BBBBBBBB-0000-4000-8000-000000000002"])") << true;
        // Three entries for three tasks, so comparing the counts would not be enough to reject it.
        QTest::newRow("one id twice, one left out") << QByteArray(R"(["AAAAAAAA-0000-4000-8000-000000000001","AAAAAAAA-0000-4000-8000-000000000001","BBBBBBBB-0000-4000-8000-000000000002"])") << false;
        QTest::newRow("one id too many") << QByteArray(R"(["AAAAAAAA-0000-4000-8000-000000000001","BBBBBBBB-0000-4000-8000-000000000002","CCCCCCCC-0000-4000-8000-000000000003","DDDDDDDD-0000-4000-8000-000000000004"])") << false;
        QTest::newRow("one id too few") << QByteArray(R"(["AAAAAAAA-0000-4000-8000-000000000001","BBBBBBBB-0000-4000-8000-000000000002"])") << false;
        // Count and uniqueness are both right here; only looking the ids up among the tasks
        // reveals the stranger.
        QTest::newRow("an unknown id in place of one") << QByteArray(R"(["AAAAAAAA-0000-4000-8000-000000000001","BBBBBBBB-0000-4000-8000-000000000002","DDDDDDDD-0000-4000-8000-000000000004"])") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }

    void boardOrderChecks()
    {
        QFETCH(QByteArray, boardOrder);
        QFETCH(bool, kept);
        const QByteArray items = taskJson("AAAAAAAA-0000-4000-8000-000000000001") + ","
            + taskJson("BBBBBBBB-0000-4000-8000-000000000002", R"(,"createdAt":2000)") + ","
            + taskJson("CCCCCCCC-0000-4000-8000-000000000003");
        Archive archive = Archive::decode(fileJson(items, ",\"boardOrder\":" + boardOrder));
        QCOMPARE(archive.boardOrder.has_value(), kept);
        // A kept order decides the sequence on the board: C, A, B. Without one, boardItems()
        // follows the items as they are sorted.
        if (kept)
            QCOMPARE(ids(archive.boardItems()), (QList<QUuid>{idC, idA, idB}));
        else
            QCOMPARE(ids(archive.boardItems()), ids(archive.items));
        // A dropped order must not find its way back into the file on the next save.
        QCOMPARE(archive.encode().contains("boardOrder"), kept);
    }

    void boardItemsSkipsIdsWithoutTask()
    {
        Archive archive;
        archive.items = {task(idA, 2), task(idB, 1)};
        // Set directly, because decode would have dropped an order that does not fit the tasks.
        // The id without a task is passed over and the other two keep their places.
        archive.boardOrder = QList<QUuid>{idC, idB, idA};
        QCOMPARE(ids(archive.boardItems()), (QList<QUuid>{idB, idA}));
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "TestArchive.moc"
