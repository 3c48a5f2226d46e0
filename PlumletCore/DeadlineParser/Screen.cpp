#include "Screen.h"

#include "Patterns.h"
#include "RequiredLiterals.h"

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace DeadlineParser {

// The literal texts of every rule, indexed by their first UTF-16 units for the pass over a
// text; every clause of every rule, numbered, with the clauses each literal text satisfies;
// and each rule's clauses as a set of those numbers. Built once from the patterns.
struct Triggers {
    QStringList literals;
    // One-unit literal texts by their unit; longer ones by their first two units, with a
    // bit per hashed pair so most places of a text are passed over without a look-up.
    QHash<char16_t, std::vector<int>> byUnit;
    std::bitset<0x10000> units;
    QHash<quint32, std::vector<int>> byPair;
    std::bitset<0x10000> pairs;
    std::vector<Screen::Clauses> clausesOfLiteral;
    size_t clauseCount = 0;
    // By rule serial, the rule's place among the screened rules; a rule with none (-1 or
    // past the end) is always let through.
    std::vector<int> placeOfSerial;
    // By place, the clauses each screened rule needs.
    std::vector<Screen::Clauses> needs;
    // True when some rule needs no literal at all, so no text can be turned away whole.
    bool someRuleOpen = false;

    int indexOf(const QString &literal)
    {
        const qsizetype known = literals.indexOf(literal);
        if (known >= 0)
            return int(known);
        literals.append(literal);
        clausesOfLiteral.emplace_back();
        const int index = int(literals.size() - 1);
        const char16_t first = literal.front().unicode();
        if (literal.size() == 1) {
            byUnit[first].push_back(index);
            units.set(first);
        } else {
            const char16_t second = literal[1].unicode();
            byPair[pairKey(first, second)].push_back(index);
            pairs.set(pairBit(first, second));
        }
        return index;
    }

    void add(const Rule &rule)
    {
        const size_t serial = size_t(rule.serial());
        if (placeOfSerial.size() <= serial)
            placeOfSerial.resize(serial + 1, -1);
        if (needs.size() == Screen::ruleCapacity)
            tooMany("rules", needs.size() + 1);
        placeOfSerial[serial] = int(needs.size());
        Screen::Clauses &needed = needs.emplace_back();
        const QList<QStringList> clauses = requiredLiterals(rule.pattern());
        if (clauses.isEmpty())
            someRuleOpen = true;
        for (const QStringList &clause : clauses) {
            if (clauseCount == Screen::literalCapacity)
                tooMany("clauses", clauseCount + 1);
            for (const QString &literal : clause) {
                const int index = indexOf(literal);
                if (size_t(index) >= Screen::literalCapacity)
                    tooMany("literal texts", size_t(index) + 1);
                clausesOfLiteral[size_t(index)].set(clauseCount);
            }
            needed.set(clauseCount);
            ++clauseCount;
        }
    }

    static quint32 pairKey(char16_t first, char16_t second) { return quint32(first) << 16 | second; }
    static size_t pairBit(char16_t first, char16_t second) { return (size_t(first) * 31 + second) & 0xFFFF; }

    [[noreturn]] static void tooMany(const char *what, size_t count)
    {
        std::fprintf(stderr, "PlumletCore/DeadlineParser: more %s than the screen holds (%zu)\n", what, count);
        std::abort();
    }
};

namespace {

const Triggers &triggers()
{
    static const Triggers table = [] {
        Triggers built;
        for (const Rule *rule : everyRule())
            built.add(*rule);
        return built;
    }();
    return table;
}

} // namespace

Screen::Screen(const QString &folded, Mode mode)
    : folded(folded)
    , everything(mode == Mode::everyRule)
    , table(&triggers())
{
    if (everything)
        return;
    const Triggers &table = *this->table;
    const QChar *const units = folded.constData();
    const qsizetype size = folded.size();
    const auto found = [&](int index) {
        if (!present.test(size_t(index))) {
            present.set(size_t(index));
            satisfied |= table.clausesOfLiteral[size_t(index)];
        }
    };
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = units[at].unicode();
        if (table.units.test(unit)) {
            for (const int index : *table.byUnit.constFind(unit))
                found(index);
        }
        if (at + 1 == size)
            break;
        const char16_t next = units[at + 1].unicode();
        if (!table.pairs.test(Triggers::pairBit(unit, next)))
            continue;
        const auto pair = table.byPair.constFind(Triggers::pairKey(unit, next));
        if (pair == table.byPair.constEnd())
            continue;
        for (const int index : *pair) {
            // The first two units are known to match: compare the rest in place.
            const QString &literal = table.literals[index];
            const QChar *const from = literal.constData();
            if (literal.size() <= size - at && std::equal(from + 2, from + literal.size(), units + at + 2))
                found(index);
        }
    }
    // Every screened rule needs some literal text, unless one is open.
    if (satisfied.none() && !table.someRuleOpen)
        return;
    for (size_t place = 0; place < table.needs.size(); ++place) {
        const Clauses &needed = table.needs[place];
        if ((needed & satisfied) == needed)
            admitted.set(place);
    }
}

bool Screen::admits(const Rule &rule) const
{
    if (everything)
        return true;
    const size_t serial = size_t(rule.serial());
    if (serial >= table->placeOfSerial.size() || table->placeOfSerial[serial] < 0)
        return true;
    return admitted.test(size_t(table->placeOfSerial[serial]));
}

bool Screen::admitsAny() const
{
    return everything || table->someRuleOpen || admitted.any();
}

std::optional<RuleMatch> Screen::find(const Rule &rule, qsizetype from) const
{
    if (!admits(rule))
        return std::nullopt;
    return rule.find(folded, from, everything ? Rule::Places::everywhere : Rule::Places::whereOneCanBegin);
}

bool Screen::matches(const Rule &rule) const
{
    return find(rule).has_value();
}

} // namespace DeadlineParser
