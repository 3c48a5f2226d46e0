#include "RequiredLiterals.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace DeadlineParser {

namespace {

// Beyond this many texts a piece is no longer listed text by text.
constexpr qsizetype listLimit = 64;

// What one piece of a pattern can match: either every text it can match (`exact`), or
// clauses that each of its matches satisfies; and how its matches begin: every match but
// the empty one begins with one of `leads` (nothing known when there are none), and
// `empty` tells whether it can match the empty text.
struct Piece {
    std::optional<QStringList> exact;
    QList<QStringList> clauses;
    std::optional<QStringList> leads;
    bool empty = true;
};

Piece anything()
{
    return {};
}

Piece nothingWide()
{
    return {QStringList{QString()}, {}, QStringList(), true};
}

Piece oneOf(const QStringList &texts)
{
    return {texts, {}, texts, false};
}

// The texts its matches begin with: its own texts when all are known, which say more than
// its leads.
std::optional<QStringList> leadsOf(const Piece &piece)
{
    if (!piece.exact)
        return piece.leads;
    QStringList leads = *piece.exact;
    leads.removeAll(QString());
    return leads;
}

std::optional<QStringList> eitherLead(const std::optional<QStringList> &left, const std::optional<QStringList> &right)
{
    if (!left || !right)
        return std::nullopt;
    QStringList both = *left + *right;
    both.removeDuplicates();
    // Past the limit only the first unit of each is kept, which every match still begins with.
    if (both.size() > listLimit) {
        for (QString &lead : both)
            lead.truncate(1);
        both.removeDuplicates();
    }
    return both;
}

Piece withStartOf(Piece piece, const Piece &from)
{
    piece.leads = leadsOf(from);
    piece.empty = from.empty;
    return piece;
}

QList<QStringList> clausesOf(const Piece &piece)
{
    if (!piece.exact)
        return piece.clauses;
    // A piece that can match the empty text demands nothing.
    if (piece.exact->contains(QString()))
        return {};
    return {*piece.exact};
}

Piece followedBy(const Piece &first, const Piece &second)
{
    Piece joined{std::nullopt, {}, leadsOf(first), first.empty && second.empty};
    if (first.empty)
        joined.leads = eitherLead(joined.leads, leadsOf(second));
    if (first.exact && second.exact && first.exact->size() * second.exact->size() <= listLimit) {
        QStringList texts;
        for (const QString &head : *first.exact) {
            for (const QString &tail : *second.exact)
                texts.append(head + tail);
        }
        texts.removeDuplicates();
        joined.exact = texts;
        return joined;
    }
    joined.clauses = clausesOf(first) + clausesOf(second);
    return joined;
}

// The shorter a clause's shortest text, the more texts hold one by chance.
bool sharper(const QStringList &a, const QStringList &b)
{
    const auto shortest = [](const QStringList &clause) {
        qsizetype length = std::numeric_limits<qsizetype>::max();
        for (const QString &text : clause)
            length = std::min(length, text.size());
        return length;
    };
    if (shortest(a) != shortest(b))
        return shortest(a) > shortest(b);
    return a.size() < b.size();
}

Piece orElse(const Piece &left, const Piece &right)
{
    Piece either{std::nullopt, {}, eitherLead(leadsOf(left), leadsOf(right)), left.empty || right.empty};
    if (left.exact && right.exact && left.exact->size() + right.exact->size() <= listLimit) {
        QStringList texts = *left.exact + *right.exact;
        texts.removeDuplicates();
        either.exact = texts;
        return either;
    }
    // (a and b) or (c and d) implies (a or c), (a or d), (b or c) and (b or d).
    QList<QStringList> leftClauses = clausesOf(left);
    QList<QStringList> rightClauses = clausesOf(right);
    if (leftClauses.size() * rightClauses.size() > 16) {
        const auto best = [](const QList<QStringList> &clauses) {
            return *std::min_element(clauses.cbegin(), clauses.cend(), sharper);
        };
        leftClauses = {best(leftClauses)};
        rightClauses = {best(rightClauses)};
    }
    QList<QStringList> joined;
    for (const QStringList &a : leftClauses) {
        for (const QStringList &b : rightClauses) {
            QStringList clause = a + b;
            clause.removeDuplicates();
            joined.append(clause);
        }
    }
    either.clauses = joined;
    return either;
}

Piece repeated(const Piece &piece, int least, int most)
{
    if (least == 1 && most == 1)
        return piece;
    Piece times = withStartOf({}, piece);
    if (least == 0) {
        times.empty = true;
        if (most == 1 && piece.exact && piece.exact->size() < listLimit) {
            QStringList optional = *piece.exact;
            optional.append(QString());
            optional.removeDuplicates();
            times.exact = optional;
        }
        return times;
    }
    times.clauses = clausesOf(piece);
    return times;
}

// A recursive reader of one pattern. Anything it does not know makes the whole answer
// "nothing known".
class Reader {
public:
    explicit Reader(QStringView pattern)
        : text(pattern)
    {
    }

    // The whole pattern, or nothing when some part of it is not understood.
    std::optional<Piece> read()
    {
        const Piece whole = alternation();
        if (!understood || at < text.size())
            return std::nullopt;
        return whole;
    }

private:
    QStringView text;
    qsizetype at = 0;
    bool understood = true;

    bool more() const { return understood && at < text.size(); }
    QChar peek(qsizetype ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : QChar(); }

    Piece alternation()
    {
        Piece piece = sequence();
        while (more() && peek() == u'|') {
            ++at;
            piece = orElse(piece, sequence());
        }
        return piece;
    }

    Piece sequence()
    {
        Piece piece = nothingWide();
        while (more() && peek() != u'|' && peek() != u')')
            piece = followedBy(piece, quantified(atom()));
        return piece;
    }

    Piece quantified(const Piece &piece)
    {
        if (!more())
            return piece;
        int least = 1;
        int most = 1;
        const QChar sign = peek();
        if (sign == u'?' || sign == u'*' || sign == u'+') {
            ++at;
            least = sign == u'+' ? 1 : 0;
            most = sign == u'?' ? 1 : -1;
        } else if (sign == u'{') {
            ++at;
            least = number();
            most = least;
            if (peek() == u',') {
                ++at;
                most = peek() == u'}' ? -1 : number();
            }
            if (peek() != u'}') {
                understood = false;
                return piece;
            }
            ++at;
        } else {
            return piece;
        }
        // A lazy or possessive form matches the same texts.
        if (peek() == u'?' || peek() == u'+')
            ++at;
        return quantified(repeated(piece, least, most));
    }

    int number()
    {
        int value = 0;
        const qsizetype start = at;
        while (at < text.size() && peek() >= u'0' && peek() <= u'9' && at - start < 6) {
            value = value * 10 + (peek().unicode() - u'0');
            ++at;
        }
        if (at == start)
            understood = false;
        return value;
    }

    Piece atom()
    {
        const QChar character = peek();
        ++at;
        switch (character.unicode()) {
        case u'(':
            return group();
        case u'[':
            return characterClass();
        case u'\\':
            return escaped();
        case u'.':
            return anything();
        case u'^':
        case u'$':
            return nothingWide();
        case u'*':
        case u'+':
        case u'?':
        case u'{':
            understood = false;
            return anything();
        default:
            break;
        }
        if (character.isHighSurrogate() && peek().isLowSurrogate()) {
            const QString pair = QString(character) + peek();
            ++at;
            return oneOf({pair});
        }
        return oneOf({QString(character)});
    }

    Piece group()
    {
        bool zeroWidth = false;
        if (peek() == u'?') {
            const QChar kind = peek(1);
            if (kind == u':') {
                at += 2;
            } else if (kind == u'=' || kind == u'!') {
                at += 2;
                zeroWidth = true;
            } else if (kind == u'<' && (peek(2) == u'=' || peek(2) == u'!')) {
                at += 3;
                zeroWidth = true;
            } else if (kind == u'<') {
                at += 2;
                while (at < text.size() && peek() != u'>')
                    ++at;
                ++at;
            } else {
                understood = false;
                return anything();
            }
        }
        const Piece inside = alternation();
        if (peek() != u')') {
            understood = false;
            return anything();
        }
        ++at;
        // Look-around consumes nothing, so it adds nothing a match must contain.
        return zeroWidth ? nothingWide() : inside;
    }

    Piece escaped()
    {
        const QChar character = peek();
        ++at;
        switch (character.unicode()) {
        case u's':
        case u'S':
        case u'd':
        case u'D':
        case u'w':
        case u'W':
            return anything();
        case u'b':
        case u'B':
        case u'A':
        case u'z':
        case u'Z':
        case u'G':
            return nothingWide();
        default:
            break;
        }
        if (character.isLetterOrNumber() || character.isNull() || character.isSurrogate()) {
            understood = false;
            return anything();
        }
        return oneOf({QString(character)});
    }

    Piece characterClass()
    {
        bool negated = false;
        if (peek() == u'^') {
            negated = true;
            ++at;
        }
        QString members;
        bool known = true;
        if (peek() == u']') {
            understood = false;
            return anything();
        }
        while (at < text.size() && peek() != u']') {
            QChar from = peek();
            ++at;
            // Nested sets, set operations and strings are not read here.
            if (from == u'[' || from == u'&' || from == u'{' || from.isSurrogate()) {
                understood = false;
                return anything();
            }
            if (from == u'\\') {
                from = peek();
                ++at;
                if (from.isLetterOrNumber() || from.isNull()) {
                    // \s, \d and the like: more members than are worth listing.
                    known = false;
                    continue;
                }
            }
            if (peek() == u'-' && peek(1) != u']' && at + 1 < text.size()) {
                const QChar to = peek(1);
                if (to == u'\\' || to == u'[' || to.isSurrogate() || to < from) {
                    understood = false;
                    return anything();
                }
                at += 2;
                if (to.unicode() - from.unicode() >= listLimit)
                    known = false;
                for (char16_t unit = from.unicode(); known && unit <= to.unicode(); ++unit)
                    members.append(QChar(unit));
                continue;
            }
            members.append(from);
        }
        if (peek() != u']') {
            understood = false;
            return anything();
        }
        ++at;
        if (negated || !known || members.size() > listLimit)
            return anything();
        QStringList each;
        for (const QChar member : members)
            each.append(QString(member));
        each.removeDuplicates();
        return oneOf(each);
    }
};

// A text that contains a longer text of the same clause contains the shorter too, so the
// longer one can go.
QStringList withoutLongerForms(const QStringList &clause)
{
    QStringList kept;
    for (const QString &text : clause) {
        const bool covered = std::any_of(clause.cbegin(), clause.cend(), [&](const QString &other) {
            return other != text && text.contains(other);
        });
        if (!covered)
            kept.append(text);
    }
    return kept;
}

} // namespace

QList<QStringList> requiredLiterals(QStringView pattern)
{
    const std::optional<Piece> whole = Reader(pattern).read();
    if (!whole)
        return {};
    QList<QStringList> clauses = clausesOf(*whole);
    for (QStringList &clause : clauses)
        clause = withoutLongerForms(clause);
    return clauses;
}

std::optional<QStringList> matchLeads(QStringView pattern)
{
    const std::optional<Piece> whole = Reader(pattern).read();
    if (!whole || whole->empty)
        return std::nullopt;
    const std::optional<QStringList> leads = leadsOf(*whole);
    if (!leads || leads->isEmpty())
        return std::nullopt;
    // A text that begins with a longer lead begins with its shorter prefix too.
    QStringList kept;
    for (const QString &lead : *leads) {
        const bool covered = std::any_of(leads->cbegin(), leads->cend(), [&](const QString &other) {
            return other != lead && lead.startsWith(other);
        });
        if (!covered)
            kept.append(lead);
    }
    kept.sort();
    return kept;
}

} // namespace DeadlineParser
