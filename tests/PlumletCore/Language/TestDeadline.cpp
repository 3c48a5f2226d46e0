/*
 * Pins the text that Deadline::label gives for the time between two instants, in each language on
 * offer. The sign chooses between time left, due now and overdue, and the size chooses minutes,
 * hours or days. The count is rounded up and held within a signed 64-bit integer. The rows give a
 * signed number of seconds, which label adds to a starting instant to get the due time. A separate
 * case covers a due time that is not a number.
 */
#include "Language/Deadline.h"

#include <QTest>
#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(LanguageChoice)

namespace {

// A fixed instant keeps the labels independent of when the test runs.
const Instant now = instantFromSeconds(1'741'564'200);

} // namespace

class TestDeadline : public QObject {
    Q_OBJECT

private slots:
    void label_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<LanguageChoice>("language");
        QTest::addColumn<QString>("expected");

        // Each of the five differences is checked in seven choices, 35 rows in all. The system
        // choice has no text of its own, since it is expected to answer in English.
        const struct {
            const char *name;
            double seconds;
            const char *zhHans, *ko, *ja, *en, *pt, *fr;
        } worked[] = {
            {"+300 s", 300, "剩 5 分钟", "5분 남음", "残り5分", "5 minutes left", "Faltam 5 minutos", "Encore 5 minutes"},
            {"-30 s", -30, "逾期 1 分钟", "1분 지남", "1分超過", "1 minute overdue", "Atraso de 1 minuto",
             "Retard de 1 minute"},
            {"-7200 s", -7200, "逾期 2 小时", "2시간 지남", "2時間超過", "2 hours overdue", "Atraso de 2 horas",
             "Retard de 2 heures"},
            {"+86400 s", 86400, "剩 1 天", "1일 남음", "残り1日", "1 day left", "Falta 1 dia", "Encore 1 jour"},
            {"due now", 0, "已到期", "지금 마감", "期限です", "Due now", "Vence agora", "Échéance atteinte"},
        };
        for (const auto &row : worked) {
            const auto add = [&](const char *language, LanguageChoice choice, const char *text) {
                QTest::addRow("%s %s", row.name, language) << row.seconds << choice << QString::fromUtf8(text);
            };
            add("zh-Hans", LanguageChoice::zhHans, row.zhHans);
            add("ko", LanguageChoice::ko, row.ko);
            add("ja", LanguageChoice::ja, row.ja);
            add("en", LanguageChoice::en, row.en);
            add("system", LanguageChoice::system, row.en);
            add("pt", LanguageChoice::pt, row.pt);
            add("fr", LanguageChoice::fr, row.fr);
        }

        const auto en = LanguageChoice::en;
        // The count is rounded up from the size of the difference, so a thousandth of a second
        // overdue is already 1 minute. Due now is left for a difference of exactly zero.
        QTest::newRow("a millisecond overdue is not due now") << -0.001 << en << "1 minute overdue";
        QTest::newRow("one second left rounds up") << 1.0 << en << "1 minute left";
        QTest::newRow("exactly one minute") << 60.0 << en << "1 minute left";
        QTest::newRow("a minute and a second") << 61.0 << en << "2 minutes left";
        // The unit is chosen before rounding: 3599 s is still under an hour, and 59.98 minutes
        // round up to 60 minutes, not to 1 hour. In the same way 86399 s gives 24 hours.
        QTest::newRow("one second short of an hour") << 3599.0 << en << "60 minutes left";
        QTest::newRow("exactly an hour") << 3600.0 << en << "1 hour left";
        // 3601 / 3600 is just over 1, which rounds up to 2 hours.
        QTest::newRow("an hour and a second") << 3601.0 << en << "2 hours left";
        QTest::newRow("one second short of a day") << 86399.0 << en << "24 hours left";
        QTest::newRow("one second over a day") << 86401.0 << en << "2 days left";
        QTest::newRow("no weeks or years") << -400.0 * 86400 << en << "400 days overdue";
        // In Portuguese the verb changes with the count as well as the noun: Faltam 2 dias, but
        // Falta 1 hora.
        QTest::newRow("Portuguese plural") << 2.0 * 86400 << LanguageChoice::pt << "Faltam 2 dias";
        QTest::newRow("Portuguese singular") << 3600.0 << LanguageChoice::pt << "Falta 1 hora";
        QTest::newRow("French plural overdue") << -3.0 * 86400 << LanguageChoice::fr << "Retard de 3 jours";
        QTest::newRow("Chinese takes no plural") << 7200.0 << LanguageChoice::zhHans << "剩 2 小时";
        QTest::newRow("Korean takes no plural") << 7200.0 << LanguageChoice::ko << "2시간 남음";

        const double largestDays = std::ldexp(1.0, 62) * 86400; // 2^62 days: still counted exactly
        QTest::newRow("2^62 days counted") << largestDays << en << "4611686018427387904 days left";
        // The largest signed 64-bit value is 2^63 - 1, so this count is one too many. It must be
        // capped before the conversion, because converting an out-of-range double to an integer is
        // undefined in C++.
        const double beyond = std::ldexp(1.0, 63) * 86400; // 2^63 days no longer fits
        QTest::newRow("2^63 days held at the 64-bit limit") << beyond << en << "9223372036854775807 days left";
        QTest::newRow("far overdue held at the limit")
            << -1e300 << LanguageChoice::pt << "Atraso de 9223372036854775807 dias";
        QTest::newRow("infinitely far held at the limit")
            << std::numeric_limits<double>::infinity() << LanguageChoice::ja << "残り9223372036854775807日";
    }

    void label()
    {
        QFETCH(double, seconds);
        QFETCH(LanguageChoice, language);
        QFETCH(QString, expected);
        // Far-off rows start at the epoch so the difference stays exact in a double.
        const Instant from = std::fabs(seconds) < 1e15 ? now : Instant{};
        // Near now, whole seconds add without loss, so 60.0 stays exactly one minute and does not
        // round up to two.
        const Instant dueAt = from + Seconds(seconds);
        QCOMPARE(Deadline::label(dueAt, from, language), expected);
    }

    void notANumberStillGivesALabel()
    {
        // Ordered comparisons with NaN are false, and converting it to an integer is undefined, so
        // it needs handling of its own. The expected result is the capped count on the overdue
        // side.
        const Instant broken = instantFromSeconds(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(Deadline::label(broken, now, LanguageChoice::en), QStringLiteral("9223372036854775807 days overdue"));
    }
};

QTEST_GUILESS_MAIN(TestDeadline)
#include "TestDeadline.moc"
