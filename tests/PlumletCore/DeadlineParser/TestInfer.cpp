/*
 * Feeds texts to DeadlineParser::infer together with a current instant and a calendar, and
 * compares the deadline, written out as local time, with the expected string or "none". The
 * largest table fixes the vocabulary and, through rows that combine words, which reading wins. A
 * second table moves to zones whose clocks change, and a third uses very long or malformed texts.
 * TestZone supplies the calendar, turns the written "now" into an instant and formats the answer,
 * so the rows hold nothing but strings.
 */
#include "DeadlineParser/DeadlineParser.h"
#include "InferTestSupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Unless a row says otherwise, "now" is Wednesday 11 June 2025 10:00 in Shanghai, a zone
// without daylight saving.
class TestInfer : public QObject {
    Q_OBJECT

private slots:
    void deadline_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");
        // Arguments come as text, expected, now, but the columns are text, now, expected. Putting
        // now last lets most rows leave it out; the empty string then selects the usual moment in
        // deadline().
        const auto row = [](const char *name, const QString &text, const QString &expected, const QString &now = {}) {
            QTest::newRow(name) << text << now << expected;
        };

        // Named days in every language.
        row("明天 alone is the end of tomorrow", u"明天"_s, u"2025-06-13 00:00"_s);
        // A day without a time is due when that day ends. Tomorrow is the 12th, so the answer is
        // 00:00 on the 13th.
        row("tomorrow", u"tomorrow"_s, u"2025-06-13 00:00"_s);
        row("demain", u"demain"_s, u"2025-06-13 00:00"_s);
        row("amanha", u"amanha"_s, u"2025-06-13 00:00"_s);
        row("내일", u"내일"_s, u"2025-06-13 00:00"_s);
        row("明日 (Japanese)", u"明日"_s, u"2025-06-13 00:00"_s);
        row("accents and capitals fold: Amanhã", u"Amanhã"_s, u"2025-06-13 00:00"_s);
        row("capitals fold: DEMAIN", u"DEMAIN"_s, u"2025-06-13 00:00"_s);
        row("typographic apostrophe: aujourd’hui à 18h", u"Aujourd’hui à 18h"_s, u"2025-06-11 18:00"_s);
        row("full-width digits: 明天下午３点", u"明天下午３点"_s, u"2025-06-12 15:00"_s);
        // The word must end where "tomorrow" ends; letters after it rule it out.
        row("tomorrow inside a word is not tomorrow", u"tomorrowland"_s, u"none"_s);
        row("明天下午3点", u"明天下午3点"_s, u"2025-06-12 15:00"_s);
        row("明早8点", u"明早8点"_s, u"2025-06-12 08:00"_s);
        // 今晚 gives both the day and the half of the day, so 8 becomes 20:00.
        row("今晚8点", u"今晚8点"_s, u"2025-06-11 20:00"_s);
        // 今天 fixes the date, and 09:00 lies before the current 10:00. Without a day word the same
        // hour moves on to tomorrow, as the row for 9点 alone shows.
        row("今天9点 has passed and does not roll", u"今天9点"_s, u"none"_s);
        row("后天", u"后天"_s, u"2025-06-14 00:00"_s);
        // 大后天 contains 后天. Reading the shorter word would give the 14th instead of the 15th.
        row("大后天 before 后天", u"大后天"_s, u"2025-06-15 00:00"_s);
        row("明後日", u"明後日"_s, u"2025-06-14 00:00"_s);
        row("모레", u"모레"_s, u"2025-06-14 00:00"_s);
        row("après-demain", u"après-demain"_s, u"2025-06-14 00:00"_s);
        row("depois de amanhã", u"depois de amanhã"_s, u"2025-06-14 00:00"_s);
        row("day after tomorrow", u"day after tomorrow"_s, u"2025-06-14 00:00"_s);

        // A time alone.
        row("9点 alone rolls to tomorrow", u"9点"_s, u"2025-06-12 09:00"_s);
        row("11点 alone is today", u"11点"_s, u"2025-06-11 11:00"_s);
        // A period word without an hour has a time of its own: 18:00 for 下午, 12:00 for 上午.
        row("下午 alone is 18:00", u"下午"_s, u"2025-06-11 18:00"_s);
        row("上午 alone is noon", u"上午"_s, u"2025-06-11 12:00"_s);
        row("上午 alone after noon rolls", u"上午"_s, u"2025-06-12 12:00"_s, u"2025-06-11 13:00"_s);
        row("上午10点半", u"上午10点半"_s, u"2025-06-11 10:30"_s);
        // An hour without a period word is taken as written. 03:30 has passed, so it becomes
        // tomorrow's 03:30 and not 15:30 today.
        row("3点半", u"3点半"_s, u"2025-06-12 03:30"_s);
        row("中午1点", u"中午1点"_s, u"2025-06-11 13:00"_s);
        row("5pm", u"call mom tomorrow at 5pm"_s, u"2025-06-12 17:00"_s);
        row("5 p.m.", u"5 p.m."_s, u"2025-06-11 17:00"_s);
        row("9am has passed", u"9am"_s, u"2025-06-12 09:00"_s);
        row("15h30", u"15h30"_s, u"2025-06-11 15:30"_s);
        // The preposition is what turns a bare number into an hour here.
        row("at 5", u"at 5"_s, u"2025-06-12 05:00"_s);
        row("by 11", u"by 11"_s, u"2025-06-11 11:00"_s);
        row("à 3 heures", u"à 3 heures"_s, u"2025-06-12 03:00"_s);
        row("às 3 horas", u"às 3 horas"_s, u"2025-06-12 03:00"_s);
        row("15:30", u"15:30"_s, u"2025-06-11 15:30"_s);
        row("three colon numbers take the first two", u"12:30:45"_s, u"2025-06-11 12:30"_s);
        // The 2 follows a period, so "2:30" is taken as part of a longer number.
        row("colon time after a period is not read", u"v1.2:30"_s, u"none"_s);
        row("오후 3시", u"내일 오후 3시 회의"_s, u"2025-06-12 15:00"_s);
        row("오늘 오후 3시 30분", u"오늘 오후 3시 30분"_s, u"2025-06-11 15:30"_s);
        row("午後3時", u"午後3時"_s, u"2025-06-11 15:00"_s);
        row("明天下午三點", u"明天下午三點"_s, u"2025-06-12 15:00"_s);
        row("点钟", u"明天三点钟"_s, u"2025-06-12 03:00"_s);
        row("hours are not a time: 3時間", u"3時間"_s, u"none"_s);
        row("hours are not a time: 3小时", u"3小时"_s, u"none"_s);
        row("hours are not a time: 3시간", u"3시간"_s, u"none"_s);
        row("3 hours is not 3h", u"3 hours"_s, u"none"_s);
        row("点子 is not a time", u"3点子"_s, u"none"_s);
        row("no date or time", u"buy milk"_s, u"none"_s);
        row("empty text", QString(), u"none"_s);

        // Invalid times cancel the text.
        row("25点", u"25点"_s, u"none"_s);
        // The bad hour cancels the whole text; 明天 does not survive as a date without a time.
        row("明天25点", u"明天25点"_s, u"none"_s);
        row("13pm", u"13pm"_s, u"none"_s);
        row("minute 60", u"明天3点60分"_s, u"none"_s);
        row("5pm30", u"5pm30"_s, u"none"_s);
        // Hour 24 is midnight at the end of the named day, here 00:00 on the 13th. It is accepted
        // without minutes and refused with them, as the next row shows.
        row("明天24点 is the end of tomorrow", u"明天24点"_s, u"2025-06-13 00:00"_s);
        row("24点30分", u"明天24点30分"_s, u"none"_s);
        row("colon time with both period words", u"下午3:00pm"_s, u"none"_s);

        // Weekdays.
        row("周一 is the end of next Monday", u"周一"_s, u"2025-06-17 00:00"_s);
        // Today counts as the coming Wednesday while no time is given, because its end is still
        // ahead.
        row("周三 today without a time", u"周三"_s, u"2025-06-12 00:00"_s);
        // With a time that has passed, the weekday moves by seven days, from the 11th to the 18th.
        row("周三9点 has passed and moves a week", u"周三9点"_s, u"2025-06-18 09:00"_s);
        // 下周 is the week after this one: its Wednesday is the 18th, which ends at 00:00 on the
        // 19th. 下下周 goes one week further.
        row("下周三", u"下周三"_s, u"2025-06-19 00:00"_s);
        row("下下周一", u"下下周一"_s, u"2025-06-24 00:00"_s);
        // 本周 holds the date to this week, so Monday the 9th is past and doesn't roll forward.
        row("本周一 has passed", u"本周一"_s, u"none"_s);
        row("这周日", u"这周日"_s, u"2025-06-16 00:00"_s);
        row("下週三", u"下週三"_s, u"2025-06-19 00:00"_s);
        row("禮拜五", u"禮拜五"_s, u"2025-06-14 00:00"_s);
        // Weeks begin on Monday. Sunday the 15th closes its week, so next week's Monday is the
        // 16th, due at its end.
        row("on a Sunday 下周一 is the next day", u"下周一"_s, u"2025-06-17 00:00"_s, u"2025-06-15 10:00"_s);
        row("on a Sunday 这周日 is that Sunday", u"这周日"_s, u"2025-06-16 00:00"_s, u"2025-06-15 10:00"_s);
        row("금요일", u"금요일"_s, u"2025-06-14 00:00"_s);
        row("金曜日", u"金曜日"_s, u"2025-06-14 00:00"_s);
        row("水曜", u"水曜"_s, u"2025-06-12 00:00"_s);
        row("vendredi", u"vendredi"_s, u"2025-06-14 00:00"_s);
        row("sexta-feira", u"sexta-feira"_s, u"2025-06-14 00:00"_s);
        row("monday followed by a comma", u"monday, 9am"_s, u"2025-06-16 09:00"_s);
        row("plural weekday is no weekday", u"mondays"_s, u"none"_s);
        // The order of trying decides, not the order in the text: Monday comes before Friday, so
        // the answer is the end of the 16th.
        row("weekdays are tried Sunday first", u"周五 周一"_s, u"2025-06-17 00:00"_s);

        // Dates.
        row("3月5日 has passed this year", u"3月5日"_s, u"2026-03-06 00:00"_s);
        // Without a year, a date that has passed moves to the next year: 5 March 2026, due at its
        // end.
        row("3月5号", u"3月5号"_s, u"2026-03-06 00:00"_s);
        row("2026年3月5日", u"2026年3月5日"_s, u"2026-03-06 00:00"_s);
        row("三月五日", u"三月五日"_s, u"2026-03-06 00:00"_s);
        row("3월 5일", u"3월 5일"_s, u"2026-03-06 00:00"_s);
        row("12月25日", u"12月25日"_s, u"2025-12-26 00:00"_s);
        // 2026 and 2027 have no 29 February, so the search goes on to 2028. A day that no year
        // has, such as 30 February, gives none.
        row("2月29日 waits for a leap year", u"2月29日"_s, u"2028-03-01 00:00"_s);
        row("2月30日", u"2月30日"_s, u"none"_s);
        row("13月1日", u"13月1日"_s, u"none"_s);
        row("ISO date today", u"2025-06-11"_s, u"2025-06-12 00:00"_s);
        // A written year pins the date, so a passed time can't move it.
        row("ISO date with a passed time does not roll", u"2025-06-11 9点"_s, u"none"_s);
        row("ISO date in the past", u"2024-01-01"_s, u"none"_s);
        row("ISO month 13", u"2025-13-01"_s, u"none"_s);
        row("march 5", u"march 5"_s, u"2026-03-06 00:00"_s);
        row("july 4th, 2026", u"july 4th, 2026"_s, u"2026-07-05 00:00"_s);
        // "mai" fits the start of "maio" but is followed by a letter. That failed attempt must not
        // end the search before "maio" is tried.
        row("maio 5 after mai is tried", u"maio 5"_s, u"2026-05-06 00:00"_s);
        row("5 de marco", u"5 de março"_s, u"2026-03-06 00:00"_s);
        row("5 de marco de 2027", u"5 de marco de 2027"_s, u"2027-03-06 00:00"_s);
        row("1er juillet", u"1er juillet"_s, u"2025-07-02 00:00"_s);
        row("le 14 juillet à 15h", u"le 14 juillet à 15h"_s, u"2025-07-14 15:00"_s);
        row("month word followed by a letter", u"5 maiox"_s, u"none"_s);
        row("ISO before Eastern", u"2025-06-20 3月5日"_s, u"2025-06-21 00:00"_s);
        // 明天 would give 00:00 on the 13th; the written date wins although it comes second.
        row("a date beats a named day", u"明天 6月20日"_s, u"2025-06-21 00:00"_s);

        // Spans from now.
        row("2小时后", u"2小时后"_s, u"2025-06-11 12:00"_s);
        row("半小时后", u"半小时后"_s, u"2025-06-11 10:30"_s);
        // The two parts add up: 60 and 30 minutes after 10:00 is 11:30.
        row("1小时30分钟后", u"1小时30分钟后"_s, u"2025-06-11 11:30"_s);
        row("30分钟后", u"30分钟后"_s, u"2025-06-11 10:30"_s);
        row("in 30 minutes", u"in 30 minutes"_s, u"2025-06-11 10:30"_s);
        row("in 2 hours and 15 minutes", u"in 2 hours and 15 minutes"_s, u"2025-06-11 12:15"_s);
        row("30 minutes from now", u"30 minutes from now"_s, u"2025-06-11 10:30"_s);
        row("dans 2 heures", u"dans 2 heures"_s, u"2025-06-11 12:00"_s);
        row("daqui a 30 minutos", u"daqui a 30 minutos"_s, u"2025-06-11 10:30"_s);
        row("3시간 후", u"3시간 후"_s, u"2025-06-11 13:00"_s);
        row("3時間後", u"3時間後"_s, u"2025-06-11 13:00"_s);
        row("兩個小時後", u"兩個小時後"_s, u"2025-06-11 12:00"_s);
        // Spans count from the exact instant: 10:00:30 plus ten minutes is 10:10:30, not rounded
        // to the minute. Seconds appear in the shown string here, unlike in the other rows.
        row("a span keeps the seconds of now", u"10分钟后"_s, u"2025-06-11 10:10:30.000"_s, u"2025-06-11 10:00:30"_s);
        // Half is accepted for hours but not for minutes.
        row("半分钟后", u"半分钟后"_s, u"none"_s);
        row("0分钟后", u"0分钟后"_s, u"none"_s);
        row("extra minutes only after hours", u"2分钟30分钟后"_s, u"none"_s);
        // Spans come before dates and named days, so 明天 has no effect.
        row("a span beats a date", u"明天 in 2 hours"_s, u"2025-06-11 12:00"_s);

        // The past cancels everything.
        row("昨天 with 明天", u"昨天 明天"_s, u"none"_s);
        // 周五 inside this text would give Friday the 13th if 上 were overlooked.
        row("上周五", u"上周五"_s, u"none"_s);
        row("上个月", u"上个月"_s, u"none"_s);
        row("last monday", u"last monday"_s, u"none"_s);
        row("yesterday", u"due yesterday"_s, u"none"_s);
        row("ontem", u"ontem"_s, u"none"_s);
        row("어제", u"어제"_s, u"none"_s);
        row("先週", u"先週"_s, u"none"_s);

        // A weekday numeral is not an hour.
        row("星期五十点 is Friday at ten", u"星期五十点"_s, u"2025-06-13 10:00"_s);
        // 二十 could be read as twenty, but 二 completes 周二. What remains is 十点, ten o'clock on
        // Tuesday the 17th.
        row("周二十点 is Tuesday at ten", u"周二十点"_s, u"2025-06-17 10:00"_s);
        row("周一两点 is Monday at two", u"周一两点"_s, u"2025-06-16 02:00"_s);
        row("星期日十点", u"星期日十点"_s, u"2025-06-15 10:00"_s);
        row("weekday then ASCII hour", u"周五10点"_s, u"2025-06-13 10:00"_s);
        row("日期 is no weekday word", u"截止日期下午3点"_s, u"2025-06-11 15:00"_s);
        // No weekday is numbered ten, so 十 stays with 点. The answer is tomorrow because 10:00 is
        // exactly now, and a time equal to now counts as passed.
        row("十 after 礼拜 is an hour", u"礼拜十点开始"_s, u"2025-06-12 10:00"_s);
        row("拜拜 is no weekday word", u"拜拜三点"_s, u"2025-06-12 03:00"_s);

        // 早上, 晚上, 马上, 线上 are not "last".
        row("早上周会", u"早上周会"_s, u"none"_s);
        // The text contains 上周五, "last Friday", but its 上 belongs to 晚上. Friday the 13th is found,
        // and 晚上 adds no time to it.
        row("晚上周五 is the end of Friday", u"晚上周五"_s, u"2025-06-14 00:00"_s);
        row("马上周一", u"马上周一"_s, u"2025-06-17 00:00"_s);
        row("线上周会", u"线上周会"_s, u"none"_s);
        row("網上週五", u"網上週五"_s, u"2025-06-14 00:00"_s);
        row("上礼拜 stays past", u"上礼拜三点"_s, u"none"_s);

        // Twelve at night is midnight.
        row("今晚12点 is the end of today", u"今晚12点"_s, u"2025-06-12 00:00"_s);
        // The midnight meant is the one that ends the evening, so 明晚 on the 12th leads to 00:00 on
        // the 13th.
        row("明晚12点 is the end of tomorrow", u"明晚12点"_s, u"2025-06-13 00:00"_s);
        row("今晚12点半 is no time", u"今晚12点半"_s, u"none"_s);
        row("晚上11点", u"晚上11点"_s, u"2025-06-11 23:00"_s);
        // Twelve in the afternoon is already 12:00; adding twelve hours as for 3 would give 24.
        row("下午12点 stays noon", u"下午12点"_s, u"2025-06-11 12:00"_s);
        row("中午12点", u"中午12点"_s, u"2025-06-11 12:00"_s);

        // 一点 meaning "a little".
        row("快一点完成", u"快一点完成"_s, u"none"_s);
        row("早一点交", u"早一点交"_s, u"none"_s);
        row("一点点", u"一点点"_s, u"none"_s);
        // This also contains 早一点, "a little earlier", but 明早 is read as a day and period, which
        // leaves 一点 as one o'clock.
        row("明早一点", u"明早一点"_s, u"2025-06-12 01:00"_s);
        row("下午一点", u"下午一点"_s, u"2025-06-11 13:00"_s);
        row("一点开会", u"一点开会"_s, u"2025-06-12 01:00"_s);
        // 钟 settles that a time is meant, even after 快; 半 does the same in the next row.
        row("快一点钟 is one o'clock", u"快一点钟"_s, u"2025-06-12 01:00"_s);
        row("慢一点半 is half past one", u"慢一点半"_s, u"2025-06-12 01:30"_s);
        // A skipped 一点 doesn't end the search; it goes on to 三点.
        row("a later time still counts", u"快一点完成，三点开会"_s, u"2025-06-12 03:00"_s);
        row("the next clock pattern is tried", u"快一点，15:00"_s, u"2025-06-11 15:00"_s);

        // 个半 is an hour and a half.
        row("一个半小时后", u"一个半小时后"_s, u"2025-06-11 11:30"_s);
        // Two and a half hours are 150 minutes, so 10:00 becomes 12:30.
        row("两个半小时后", u"两个半小时后"_s, u"2025-06-11 12:30"_s);
        row("一個半小時後", u"一個半小時後"_s, u"2025-06-11 11:30"_s);
        row("in 1个半小时", u"in 1个半小时"_s, u"2025-06-11 11:30"_s);
        row("半个小时后 stays half an hour", u"半个小时后"_s, u"2025-06-11 10:30"_s);
        row("一个半分钟后", u"一个半分钟后"_s, u"none"_s);
        row("半个半小时后", u"半个半小时后"_s, u"none"_s);
        // The half already stands for the minutes, so further minutes are refused.
        row("一个半小时30分钟后", u"一个半小时30分钟后"_s, u"none"_s);

        // "in 2h" is a span.
        row("in 2h", u"in 2h"_s, u"2025-06-11 12:00"_s);
        row("dans 1h30", u"dans 1h30"_s, u"2025-06-11 11:30"_s);
        row("em 2h", u"em 2h"_s, u"2025-06-11 12:00"_s);
        row("in 2h 15 min", u"back in 2h 15 min"_s, u"2025-06-11 12:15"_s);
        // 75 is no valid number of minutes, and the text isn't read as plain "2h" instead.
        row("in 2h75", u"in 2h75"_s, u"none"_s);
        // The "in" of "check-in" follows a hyphen and doesn't open a span, so 14h remains a time
        // of day.
        row("check-in 14h stays a clock time", u"check-in 14h"_s, u"2025-06-11 14:00"_s);
        // The span form needs the h right after the number. With a space this is 02:00, which has
        // passed and moves to tomorrow.
        row("spaced 2 h stays a clock time", u"in 2 h"_s, u"2025-06-12 02:00"_s);
        row("18h后 stays a clock time", u"18h后有空"_s, u"2025-06-11 18:00"_s);
        row("in 2hours", u"in 2hours"_s, u"2025-06-11 12:00"_s);

        // Minutes after a clock mark are not a span.
        row("3点10分后", u"3点10分后"_s, u"2025-06-12 03:10"_s);
        // 二十分后 alone would be a span of twenty minutes. After 三点-style hours such as 3点 it gives
        // the minutes, so the answer is 03:20.
        row("3点二十分后", u"3点二十分后"_s, u"2025-06-12 03:20"_s);
        row("3시 10분 후", u"3시 10분 후"_s, u"2025-06-12 03:10"_s);
        // 다시 ends in the hour mark 시 but has no number before it, so the minutes are still a span.
        row("다시 10분 후 stays a span", u"다시 10분 후"_s, u"2025-06-11 10:10"_s);
        row("10分后 alone", u"10分后"_s, u"2025-06-11 10:10"_s);

        // Evening and night words in Korean and Japanese.
        row("오늘 저녁 7시", u"오늘 저녁 7시 저녁 약속"_s, u"2025-06-11 19:00"_s);
        row("금요일 저녁 7시", u"금요일 저녁 7시 회식"_s, u"2025-06-13 19:00"_s);
        row("저녁 7:30", u"저녁 7:30 회의"_s, u"2025-06-11 19:30"_s);
        row("오늘 밤 10시", u"오늘 밤 10시 드라마"_s, u"2025-06-11 22:00"_s);
        row("밤 12시 is the end of today", u"밤 12시 전에 제출"_s, u"2025-06-12 00:00"_s);
        row("밤 12시 30분 is no time", u"밤 12시 30분"_s, u"none"_s);
        // Late hours after 밤 move to the evening, as 10 becomes 22:00, but 2 stays 02:00 and rolls
        // to the next day.
        row("밤 2시 stays in the small hours", u"밤 2시 알람"_s, u"2025-06-12 02:00"_s);
        row("밤 without an hour mark", u"밤 3개 사기"_s, u"none"_s);
        row("今夜8時", u"今夜8時 電話"_s, u"2025-06-11 20:00"_s);
        row("今晩7時", u"今晩7時に集合"_s, u"2025-06-11 19:00"_s);
        row("夜 9:30", u"夜 9:30 電話"_s, u"2025-06-11 21:30"_s);
        row("半夜3点 stays in the small hours", u"半夜3点起来喂奶"_s, u"2025-06-12 03:00"_s);
        row("午夜12点 is the end of today", u"午夜12点前睡觉"_s, u"2025-06-12 00:00"_s);
        row("今夜 alone is the end of today", u"今夜"_s, u"2025-06-12 00:00"_s);
        row("明天夜10点", u"明天夜10点"_s, u"2025-06-12 22:00"_s);
        // 里 separates 夜 from the hour, so the period isn't applied and 11 stays in the morning.
        row("夜 not right before the hour", u"夜里11点"_s, u"2025-06-11 11:00"_s);
    }

    void deadline()
    {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        const TestZone shanghai("Asia/Shanghai");
        // The first 16 characters are the date with hours and minutes.
        const Instant current = shanghai.at(now.isEmpty() ? u"2025-06-11 10:00"_s : now.left(16));
        // Seconds begin at position 17, after the second colon: "2025-06-11 10:00:30" gives 30.
        // They are added to the instant because at() gets a time cut to the minute.
        const Instant precise = current + Seconds(now.size() > 16 ? now.mid(17).toDouble() : 0.0);
        QCOMPARE(shanghai.show(DeadlineParser::infer(text, precise, *shanghai.calendar)), expected);
    }

    void daylightSaving_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");
        const QByteArray newYork = "America/New_York";
        // On 9 March 2025 New York's clocks jump from 2:00 to 3:00, so 2:30 doesn't exist that
        // day.
        QTest::newRow("skipped 2:30 moves to 3:30") << newYork << u"tomorrow 2:30am"_s << u"2025-03-08 10:00"_s
                                                    << u"2025-03-09 03:30 -04:00"_s;
        QTest::newRow("end of the short day") << newYork << u"tomorrow"_s << u"2025-03-08 10:00"_s
                                              << u"2025-03-10 00:00 -04:00"_s;
        // 1:30 occurs twice on 2 November, first at -04:00 and then at -05:00. The offset in the
        // expected string shows which one was chosen.
        QTest::newRow("repeated 1:30 is the first") << newYork << u"明天1点半"_s << u"2025-11-01 10:00"_s
                                                    << u"2025-11-02 01:30 -04:00"_s;
        QTest::newRow("end of the long day") << newYork << u"明天"_s << u"2025-11-01 10:00"_s
                                             << u"2025-11-03 00:00 -05:00"_s;
        // One real hour after 01:30 the clock reads 03:30, because 2:00 to 3:00 is skipped.
        QTest::newRow("a span counts real minutes") << newYork << u"in 1 hour"_s << u"2025-03-09 01:30"_s
                                                    << u"2025-03-09 03:30 -04:00"_s;
        QTest::newRow("weekday across the change") << newYork << u"monday 9am"_s << u"2025-03-07 10:00"_s
                                                   << u"2025-03-10 09:00 -04:00"_s;
        // Lord Howe Island skips half an hour: 2:15 becomes 3:15, the next time with the same minutes.
        QTest::newRow("half-hour gap keeps the minutes") << QByteArray("Australia/Lord_Howe") << u"tomorrow 2:15am"_s
                                                         << u"2025-10-04 10:00"_s << u"2025-10-05 03:15 +11:00"_s;
    }

    void daylightSaving()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        const TestZone local(zone);
        // The extra argument makes show add the UTC offset, without which the two 1:30s would look
        // the same.
        QCOMPARE(local.show(DeadlineParser::infer(text, local.at(now), *local.calendar), true), expected);
    }

    void anyTextAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("long filler then tomorrow") << QString(100000, u'a') + u" tomorrow"_s << u"2025-06-13 00:00"_s;
        QTest::newRow("long run of digits") << QString(100000, u'1') << u"none"_s;
        // The text reads "1:1:1:" and so on; its first two numbers give 01:01, which has passed
        // today.
        QTest::newRow("long run of colon times") << u"1:"_s.repeated(50000) << u"2025-06-12 01:01"_s;
        // No hour follows the white space, so 下午 counts as standing alone and gives 18:00.
        QTest::newRow("period word then long white space") << u"下午"_s + QString(100000, u' ') + u'x'
                                                           << u"2025-06-11 18:00"_s;
        QTest::newRow("long run of numerals") << u"一"_s.repeated(100000) << u"none"_s;
        QTest::newRow("many skipped 一点") << u"快一点"_s.repeated(30000) << u"none"_s;
        // The last "in " is the one with a number after it; the others must be passed over before
        // the span is found.
        QTest::newRow("many span words") << u"in "_s.repeated(30000) + u"2h"_s << u"2025-06-11 12:00"_s;
        const QChar lone[] = {QChar(0xD800), u'明', u'天', QChar(0xDC00)};
        QTest::newRow("unpaired surrogates") << QString(lone, 4) << u"2025-06-13 00:00"_s;
        // The literal operator receives the length, so the leading null character is part of the
        // text and doesn't end it.
        QTest::newRow("control characters") << u"\0明天\a\r\n"_s << u"2025-06-13 00:00"_s;
        QTest::newRow("every script") << u"Привет 🎉 مرحبا שלום नमस्ते ᄀ 𠀀 明天"_s << u"2025-06-13 00:00"_s;
    }

    void anyTextAnswers()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const TestZone shanghai("Asia/Shanghai");
        QCOMPARE(shanghai.show(DeadlineParser::infer(text, shanghai.at(u"2025-06-11 10:00"_s), *shanghai.calendar)),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestInfer)
#include "TestInfer.moc"
