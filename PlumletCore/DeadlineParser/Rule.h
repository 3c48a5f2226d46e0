#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace DeadlineParser {

// Thrown when the regular-expression engine gives up on a text (time or stack limit).
// The recogniser catches it and answers "no deadline" rather than guess.
struct MatchAborted {};

class Rule;

// Whether `word` stands in `text` at `at`, for hand-written matchers. Their words are a few
// units long, where a loop beats a call to a general comparison.
inline bool standsAt(QStringView text, qsizetype at, std::u16string_view word)
{
    if (at < 0 || at > text.size() || qsizetype(word.size()) > text.size() - at)
        return false;
    const char16_t *const units = text.utf16() + at;
    for (size_t index = 0; index < word.size(); ++index) {
        if (units[index] != word[index])
            return false;
    }
    return true;
}

// A letter the patterns' (?<![a-z]) and (?![a-z]) look for, for hand-written matchers.
inline bool isLatinLetter(QChar unit)
{
    return unit >= u'a' && unit <= u'z';
}

// One search hit with positions, in UTF-16 units of the searched text. A group that took
// no part has empty text and the positions -1. Groups are read by the name the pattern
// gives them; their texts are cut from the searched text only when asked for.
struct RuleMatch {
    struct Span {
        qsizetype start;
        qsizetype end;
    };

    qsizetype start = -1;
    qsizetype end = -1;
    QString text;
    // In the order of the groups' opening parentheses.
    QVarLengthArray<Span, 8> groups;
    const Rule *rule = nullptr;

    // Every group's text, in order.
    QStringList captures() const;
    QString captured(const char *name) const;
    // The same without a copy, for as long as this match lives.
    QStringView view(const char *name) const;
    qsizetype capturedStart(const char *name) const;
    qsizetype capturedEnd(const char *name) const;

private:
    QString textOf(const Span &group) const;
};

// One compiled pattern. Compiled once when built, then only read, from any thread.
class Rule {
public:
    // What a hand-written matcher answers for one place of a text: a match (its end and
    // groups filled in), none, or that it leaves this place to the engine.
    enum class PlaceAnswer { match, noMatch, declined };
    using PlaceMatcher = std::function<PlaceAnswer(QStringView text, qsizetype at, RuleMatch &found)>;

    explicit Rule(const QString &pattern);
    // A hot pattern with a hand-written matcher that answers exactly as the pattern does;
    // a search tried only where a match can begin uses it, one tried everywhere the engine.
    Rule(const QString &pattern, PlaceMatcher byHand);
    Rule(Rule &&) noexcept;
    ~Rule();

    QString pattern() const;

    // A number of its own among the rules of this process, given when it is built.
    int serial() const { return slot; }

    // The captures of the leftmost match, one text per group; nothing when there is no match.
    std::optional<QStringList> match(const QString &text) const;

    // Where a search tries a match: only where one can begin (the units the pattern lets a
    // match start with), or everywhere, to prove the two find the same.
    enum class Places { whereOneCanBegin, everywhere };

    // The leftmost match that starts at or after `from`; the text before `from` still
    // counts for look-behind.
    std::optional<RuleMatch> find(const QString &text, qsizetype from = 0,
                                  Places places = Places::whereOneCanBegin) const;

    // The position of the group with this name among the captures. A name the pattern does
    // not hold is a programming error and stops the program.
    qsizetype groupIndex(const char *name) const;

private:
    struct NamedGroup {
        QByteArray name;
        qsizetype index;
    };

    bool canStartAt(QStringView rest) const;

    std::unique_ptr<icu::RegexPattern> regex;
    PlaceMatcher byHand = nullptr;
    int slot;
    // Read from the pattern once, so a search and a group lookup cost no more.
    std::vector<NamedGroup> namedGroups;
    // The texts a match begins with one of, when the pattern tells, sorted; the units they
    // begin with as bits (ASCII exactly, others folded onto the same bits), those of the
    // one-unit texts alike, and the first two units of the others hashed onto bits, to pass
    // over most places at once.
    bool leadsKnown = false;
    std::vector<QString> leads;
    std::bitset<1024> startBits;
    std::bitset<1024> shortStartBits;
    std::bitset<4096> pairBits;
};

} // namespace DeadlineParser
