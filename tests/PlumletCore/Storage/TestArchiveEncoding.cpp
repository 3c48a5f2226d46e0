// The bytes the encoder writes for texts and instants, and that they read back as written.
#include "Storage/Archive.h"
#include "Storage/StorageError.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// This one fixed id goes into every item that task() makes, so a test that needs several items in
// one archive has to replace it.
const QUuid idA = QUuid::fromString(u"AAAAAAAA-0000-4000-8000-000000000001");

// Makes a valid item with neither a deadline nor a completion time. Tests that need those set them
// on the returned copy.
TodoItem task(double createdAt, const QString &text)
{
    return {idA, text, TodoPriority::normal, instantFromSeconds(createdAt), std::nullopt, std::nullopt};
}

Archive withTask(const TodoItem &item)
{
    Archive archive;
    archive.items = {item};
    return archive;
}

// The value of `key` in an encoded archive, without the comma that may follow it.
QByteArray valueOf(const QByteArray &encoded, const QByteArray &key)
{
    // The lead holds the quotes, the colon and one space, so the search depends on the encoder's
    // exact layout. The value then runs to the line's end: `"createdAt": 1500,` gives `1500`. A
    // line break within a text can't end it early, as the encoder escapes it. A missing key gives
    // an empty array, which matches no expected JSON.
    const QByteArray lead = "\"" + key + "\": ";
    const qsizetype start = encoded.indexOf(lead);
    if (start < 0)
        return {};
    const qsizetype from = start + lead.size();
    QByteArray value = encoded.mid(from, encoded.indexOf('\n', from) - from);
    if (value.endsWith(','))
        value.chop(1);
    return value;
}

// Builds a string from raw UTF-16 units, including unpaired surrogates that are not valid text.
// The length is passed explicitly because the units have no terminator.
QString fromUnits(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(std::data(units)), qsizetype(units.size()));
}

// Long enough around a character that a writer working in 16-byte blocks meets it inside a
// block as well as in the tail.
const QString padding = QStringLiteral("0123456789abcdefghij");

// After C++ unescaping this is `say \"hi\" C:\\dir\\"`, with the string's closing quote but not
// its opening one. The row that uses it puts the opening quote and the padding in front.
const QByteArray quotedJson = "say \\\"hi\\\" C:\\\\dir\\\\\"";

// The layout is part of the expectation: two-space indents, keys in alphabetical order, no line
// break after the bracket, and no key for a time that isn't set.
const QByteArray oneTaskAlone = R"([
  {
    "createdAt": 1500,
    "id": "AAAAAAAA-0000-4000-8000-000000000001",
    "priority": "low",
    "text": "buy milk"
  }
])";

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// `_data`. Most tests encode a whole archive and compare one value's bytes, the decoded result or
// both; the last one covers a bare task list.
class TestArchiveEncoding : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("json");      // the string as the file holds it
        QTest::addColumn<QString>("readBack");

        static const char *const shortEscapes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   "\\b", "\\t", "\\n", nullptr, "\\f", "\\r"};
        for (char16_t c = 0; c < 0x20; ++c) {
            const QByteArray escaped = c < std::size(shortEscapes) && shortEscapes[c]
                ? QByteArray(shortEscapes[c])
                : "\\u00" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // The character lands at positions 20 and 41 of 42. Counted in blocks of 16, that is
            // once inside the second block and once in the ten-character tail.
            const QString text = padding + QChar(c) + padding + QChar(c);
            QTest::addRow("control U+%04X", c)
                << text << "\"" + padding.toLatin1() + escaped + padding.toLatin1() + escaped + "\"" << text;
        }
        QTest::newRow("empty") << QString() << QByteArray("\"\"") << QString();
        const QString quoted = padding + QStringLiteral("say \"hi\" C:\\dir\\");
        QTest::newRow("quotes and backslashes")
            << quoted << "\"" + padding.toLatin1() + quotedJson << quoted;
        QTest::newRow("slash and DEL stay raw") << QStringLiteral("a/b\x7f") << QByteArray("\"a/b\x7f\"") << QStringLiteral("a/b\x7f");
        QTest::newRow("two- and three-byte characters") << QStringLiteral("naïve 明天") << QByteArray("\"naïve 明天\"") << QStringLiteral("naïve 明天");
        QTest::newRow("highest BMP character") << fromUnits({0xFFFF}) << QByteArray("\"\xEF\xBF\xBF\"") << fromUnits({0xFFFF});
        QTest::newRow("non-BMP characters") << QStringLiteral("🎉x𝄞") << QByteArray("\"🎉x𝄞\"") << QStringLiteral("🎉x𝄞");
        // From here on the text read back differs from the text given: a surrogate without its
        // partner has no UTF-8 form, so each one is written as `?`.
        QTest::newRow("high surrogate at the end") << fromUnits({u'a', 0xD83C}) << QByteArray("\"a?\"") << QStringLiteral("a?");
        QTest::newRow("high surrogate before a letter") << fromUnits({0xD83C, u'b'}) << QByteArray("\"?b\"") << QStringLiteral("?b");
        QTest::newRow("lone low surrogate") << fromUnits({0xDF89}) << QByteArray("\"?\"") << QStringLiteral("?");
        QTest::newRow("surrogates in the wrong order") << fromUnits({0xDF89, 0xD83C}) << QByteArray("\"??\"") << QStringLiteral("??");
        // Only the first unit is replaced. The second high surrogate still has to pair with the
        // low one after it.
        QTest::newRow("high surrogate before a pair") << fromUnits({0xD83C, 0xD83C, 0xDF89}) << QByteArray("\"?🎉\"") << QStringLiteral("?🎉");
    }

    void text()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, json);
        QFETCH(QString, readBack);
        Archive archive = withTask(task(1, text));
        const QByteArray encoded = archive.encode();
        QCOMPARE(valueOf(encoded, "text"), json);
        // The same as QString::toUtf8 writes, so files don't change with the encoder.
        QCOMPARE(Archive::decode(encoded).items.first().text, readBack);
        QCOMPARE(QString::fromUtf8(text.toUtf8()), readBack);
    }

    void instant_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("integral") << 1765000000.0 << QByteArray("1765000000000");
        // Seconds become milliseconds in the file. These values are exact in binary, so the
        // fraction .0625 s comes out as 62.5 ms with no rounding digits.
        QTest::newRow("fractional") << 1765000000.0625 << QByteArray("1765000000062.5");
        QTest::newRow("zero") << 0.0 << QByteArray("0");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("negative integral") << -86400.0 << QByteArray("-86400000");
        QTest::newRow("negative fractional") << -0.0005 << QByteArray("-0.5");
        QTest::newRow("below a microsecond") << std::ldexp(1.0, -30) << QByteArray("9.313225746154785e-07");
        // 9.0e15 s is 9e18 ms, past 2^53 but still below 2^63, about 9.22e18. The next row's 1e20
        // ms no longer fits a signed 64-bit integer.
        QTest::newRow("beyond 2^53 milliseconds") << 9.0e15 << QByteArray("9000000000000000000");
        QTest::newRow("beyond 2^63 milliseconds") << 1.0e17 << QByteArray("100000000000000000000");
    }

    void instant()
    {
        QFETCH(double, seconds);
        QFETCH(QByteArray, json);
        // All three times get the same value, so a field written by different rules would show up.
        TodoItem item = task(seconds, QStringLiteral("t"));
        item.dueAt = instantFromSeconds(seconds);
        item.completedAt = instantFromSeconds(seconds);
        Archive archive = withTask(item);
        const QByteArray encoded = archive.encode();
        for (const QByteArray key : {"createdAt", "dueAt", "completedAt"})
            QCOMPARE(valueOf(encoded, key), json);
        QCOMPARE(Archive::decode(encoded), archive);
    }

    // Past 2^63 every digit of the count is written, still an integer.
    void hugeInstant_data()
    {
        QTest::addColumn<double>("seconds");

        QTest::newRow("2^1000 seconds") << std::ldexp(1.0, 1000);
        QTest::newRow("near the largest double") << 1.0e305;
        QTest::newRow("negative, near the largest double") << -1.0e305;
        QTest::newRow("fraction-free but odd") << 123456789012345678.0e3;
    }

    void hugeInstant()
    {
        QFETCH(double, seconds);
        Archive archive = withTask(task(seconds, QStringLiteral("t")));
        const QByteArray encoded = archive.encode();
        const QByteArray json = valueOf(encoded, "createdAt");
        // Demands at least 20 digits, one more than 2^63 has, and rules out a fraction, an
        // exponent and a leading zero. It checks the form only; the decoding below checks the
        // value.
        static const QRegularExpression wholeNumber(QStringLiteral("^-?[1-9][0-9]{19,}$"));
        QVERIFY2(wholeNumber.match(QString::fromLatin1(json)).hasMatch(), json.constData());
        QCOMPARE(Archive::decode(encoded), archive);
    }

    void nonFiniteInstantRefused_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<double>("seconds");

        QTest::newRow("NaN creation time") << QByteArray("createdAt") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite deadline") << QByteArray("dueAt") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinite completion") << QByteArray("completedAt") << -std::numeric_limits<double>::infinity();
        // The largest double is finite, but multiplying it by 1000 overflows to infinity, so
        // checking the seconds alone would not catch it.
        QTest::newRow("finite seconds, too many milliseconds") << QByteArray("dueAt") << std::numeric_limits<double>::max();
    }

    void nonFiniteInstantRefused()
    {
        QFETCH(QByteArray, field);
        QFETCH(double, seconds);
        // The item starts out valid and only one field is spoiled, so a refusal can only come from
        // that field.
        TodoItem item = task(1, QStringLiteral("t"));
        const Instant instant = instantFromSeconds(seconds);
        if (field == "createdAt")
            item.createdAt = instant;
        else if (field == "dueAt")
            item.dueAt = instant;
        else
            item.completedAt = instant;
        Archive archive = withTask(item);
        try {
            archive.encode();
            QFAIL("a non-finite instant was encoded");
        } catch (const StorageError &error) {
            QCOMPARE(error.kind(), StorageError::Case::write);
        }
    }

    // Texts far longer than a typical task make the output outgrow its first estimate.
    void longTextsRoundTrip_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QString>("text");

        QTest::newRow("one long ASCII text") << 1 << QString(100000, u'x');
        QTest::newRow("many three-byte texts") << 300 << QString(400, QChar(0x660E));
        QTest::newRow("many escaped texts") << 300 << QString(400, QChar(1));
        QTest::newRow("many non-BMP texts") << 300 << QStringLiteral("🎉").repeated(200);
    }

    void longTextsRoundTrip()
    {
        QFETCH(int, tasks);
        QFETCH(QString, text);
        Archive archive;
        // The board order is optional and has to exist before the loop appends to it.
        archive.boardOrder.emplace();
        for (int i = 0; i < tasks; ++i) {
            // Time, text and id differ from task to task, so items that were swapped or mixed up
            // would fail the comparison.
            TodoItem item = task(1765000000 - i, text + QString::number(i));
            item.id = QUuid::createUuid();
            archive.items.append(item);
            archive.boardOrder->append(item.id);
        }
        const QByteArray encoded = archive.encode();
        QCOMPARE(Archive::decode(encoded), archive);
        // The version is the last key, so finding it whole shows that the end of a long output was
        // not cut off.
        QVERIFY(encoded.endsWith("\n  \"version\": 1\n}\n"));
    }

    void tasksAlone_data()
    {
        QTest::addColumn<QList<TodoItem>>("tasks");
        QTest::addColumn<QByteArray>("json");

        // An empty list is written as two brackets with no line break between them.
        QTest::newRow("none") << QList<TodoItem>{} << QByteArray("[]");
        TodoItem item = task(1.5, QStringLiteral("buy milk"));
        item.priority = TodoPriority::low;
        QTest::newRow("one") << QList<TodoItem>{item} << oneTaskAlone;
    }

    void tasksAlone()
    {
        QFETCH(QList<TodoItem>, tasks);
        QFETCH(QByteArray, json);
        QCOMPARE(encodeTasks(tasks), json);
    }
};

// Runs the tests without a GUI application. The moc file is included below because the class with
// Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestArchiveEncoding)
#include "TestArchiveEncoding.moc"
