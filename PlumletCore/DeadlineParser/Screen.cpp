#include "Screen.h"

#include "Patterns.h"
#include "RequiredLiterals.h"

#include <QHash>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace DeadlineParser {

namespace {

// The literal texts of every rule, indexed by their first UTF-16 unit for the pass over a
// text, and each rule's clauses as sets of those texts. Built once from the patterns.
struct Triggers {
    QStringList literals;
    std::array<std::vector<int>, 128> byAscii;
    QHash<char16_t, std::vector<int>> byOther;
    // By rule serial; a rule with no entry, or no clauses, is always let through.
    std::vector<std::vector<Screen::Literals>> clauses;
    std::vector<bool> screened;
    // True when some rule needs no literal at all, so no text can be turned away whole.
    bool someRuleOpen = false;

    int indexOf(const QString &literal)
    {
        const qsizetype known = literals.indexOf(literal);
        if (known >= 0)
            return int(known);
        literals.append(literal);
        const int index = int(literals.size() - 1);
        const char16_t first = literal.front().unicode();
        if (first < 128)
            byAscii[first].push_back(index);
        else
            byOther[first].push_back(index);
        return index;
    }

    void add(const Rule &rule)
    {
        const size_t serial = size_t(rule.serial());
        if (clauses.size() <= serial) {
            clauses.resize(serial + 1);
            screened.resize(serial + 1);
        }
        screened[serial] = true;
        for (const QStringList &clause : requiredLiterals(rule.pattern())) {
            Screen::Literals bits;
            for (const QString &literal : clause)
                bits.set(size_t(indexOf(literal)));
            clauses[serial].push_back(bits);
        }
        if (clauses[serial].empty())
            someRuleOpen = true;
        if (size_t(literals.size()) > Screen::literalCapacity) {
            std::fprintf(stderr, "PlumletCore/DeadlineParser: more literal texts than the screen holds (%d)\n",
                         int(literals.size()));
            std::abort();
        }
    }
};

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
{
    if (everything)
        return;
    const Triggers &table = triggers();
    const QChar *const units = folded.constData();
    const qsizetype size = folded.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = units[at].unicode();
        const std::vector<int> *candidates = nullptr;
        if (unit < 128) {
            candidates = &table.byAscii[unit];
        } else {
            const auto found = table.byOther.constFind(unit);
            if (found == table.byOther.constEnd())
                continue;
            candidates = &*found;
        }
        const QStringView rest(units + at, size - at);
        for (const int index : *candidates) {
            if (!present.test(size_t(index)) && rest.startsWith(table.literals[index]))
                present.set(size_t(index));
        }
    }
}

bool Screen::admits(const Rule &rule) const
{
    if (everything)
        return true;
    const Triggers &table = triggers();
    const size_t serial = size_t(rule.serial());
    if (serial >= table.screened.size() || !table.screened[serial])
        return true;
    for (const Literals &clause : table.clauses[serial]) {
        if ((present & clause).none())
            return false;
    }
    return true;
}

bool Screen::admitsAny() const
{
    if (everything || triggers().someRuleOpen)
        return true;
    if (present.none())
        return false;
    for (const Rule *rule : everyRule()) {
        if (admits(*rule))
            return true;
    }
    return false;
}

std::optional<RuleMatch> Screen::find(const Rule &rule, qsizetype from) const
{
    if (!admits(rule))
        return std::nullopt;
    return rule.find(folded, from);
}

bool Screen::matches(const Rule &rule) const
{
    return admits(rule) && rule.find(folded).has_value();
}

} // namespace DeadlineParser
