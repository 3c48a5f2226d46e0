/*
 * Holds the recogniser's vocabulary as tables that are built on first call and handed out by
 * reference from then on. The sets and the month hash match exact strings, so each spelling and
 * plural needs its own entry. monthName() takes its words from months(), so a month word added
 * there enters the pattern as well.
 */
#include "WordTables.h"

#include <algorithm>

namespace DeadlineParser {

using namespace Qt::StringLiterals;

const QStringList &digits()
{
    static const QStringList table = [] {
        QStringList characters;
        // Walks UTF-16 units, which works because each of these characters is a single unit.
        for (const QChar character : QStringView(u"零一二三四五六七八九"))
            characters.append(QString(character));
        return characters;
    }();
    return table;
}

const QSet<QString> &hourUnits()
{
    static const QSet<QString> table{u"小时"_s, u"小時"_s, u"時間"_s, u"시간"_s, u"hour"_s, u"hours"_s,
                                     u"hr"_s, u"hrs"_s, u"heure"_s, u"heures"_s, u"hora"_s, u"horas"_s};
    return table;
}

const QSet<QString> &am()
{
    static const QSet<QString> table{u"am"_s, u"a.m."_s, u"早上"_s, u"上午"_s, u"凌晨"_s,
                                     u"午前"_s, u"오전"_s, u"今早"_s, u"明早"_s};
    return table;
}

const QSet<QString> &pm()
{
    static const QSet<QString> table{u"pm"_s, u"p.m."_s, u"下午"_s, u"晚上"_s, u"傍晚"_s,
                                     u"午後"_s, u"오후"_s, u"今晚"_s, u"明晚"_s};
    return table;
}

const QSet<QString> &evening()
{
    static const QSet<QString> table{u"今夜"_s, u"今晩"_s, u"저녁"_s, u"밤"_s, u"夜"_s};
    return table;
}

const QHash<QString, int> &months()
{
    static const QHash<QString, int> table = [] {
        // One line per month, in calendar order: English, French, Portuguese.
        const char16_t *const lines[] = {
            u"january janvier janeiro",       u"february fevrier fevereiro", u"march mars marco",
            u"april avril abril",             u"may mai maio",               u"june juin junho",
            u"july juillet julho",            u"august aout agosto",         u"september septembre setembro",
            u"october octobre outubro",       u"november novembre novembro", u"december decembre dezembro",
        };
        QHash<QString, int> words;
        for (int line = 0; line < 12; ++line) {
            for (const QString &word : QString::fromUtf16(lines[line]).split(u' ', Qt::SkipEmptyParts))
                words.insert(word, line + 1);
        }
        return words;
    }();
    return table;
}

const QString &monthName()
{
    static const QString fragment = [] {
        // Hash keys come in no fixed order, so without the sort the fragment could differ between
        // runs.
        QStringList words = months().keys();
        // QString's operator< compares UTF-16 units, which for these ASCII words is code-point order.
        std::sort(words.begin(), words.end());
        // mai sorts before maio, so an alternation tries the shorter word first and reaches maio
        // only when the rest of the pattern fails after mai.
        return u"(?<month>"_s + words.join(u'|') + u')';
    }();
    return fragment;
}

} // namespace DeadlineParser
