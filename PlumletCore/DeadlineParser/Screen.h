#pragma once

#include "Rule.h"

#include <bitset>

// A first look at a folded text before any pattern runs. Every match of a rule holds
// certain literal texts, read from its pattern (a number, an hour mark, a day or month
// word…); one pass over the text finds which of them it holds, and a rule whose texts are
// missing is not run. A rule the screen turns away cannot match; one it lets through may
// still not. A rule it lets through is tried only where a match can begin.
namespace DeadlineParser {

// Every rule's literal texts and clauses, built once from the patterns.
struct Triggers;

class Screen {
public:
    // `everyRule` lets every rule through and tries it everywhere in the text: the full
    // path, to compare the quick one with.
    enum class Mode { quick, everyRule };

    explicit Screen(const QString &folded, Mode mode = Mode::quick);

    // Whether `rule` could match the text at all.
    bool admits(const Rule &rule) const;

    // Whether any of the recogniser's rules could; when none can, the text names nothing.
    bool admitsAny() const;

    // The rule's search and presence test on the screened text, run only when admitted.
    std::optional<RuleMatch> find(const Rule &rule, qsizetype from = 0) const;
    bool matches(const Rule &rule) const;

    const QString &text() const { return folded; }

    // At most this many distinct literal texts, and as many clauses, over all rules, one bit each.
    static constexpr size_t literalCapacity = 256;
    using Literals = std::bitset<literalCapacity>;
    using Clauses = std::bitset<literalCapacity>;
    // At most this many screened rules, one bit each.
    static constexpr size_t ruleCapacity = 64;

private:
    const QString &folded;
    bool everything;
    // The literal texts and clauses of every rule, built once.
    const Triggers *table;
    Literals present;
    // The rules' clauses the text satisfies, each by one of its literal texts.
    Clauses satisfied;
    // The screened rules whose every clause is satisfied, by their place among them.
    std::bitset<ruleCapacity> admitted;
};

} // namespace DeadlineParser
