#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace DeadlineParser {

// Thrown when the regular-expression engine gives up on a text (time or stack limit).
// The recogniser catches it and answers "no deadline" rather than guess.
struct MatchAborted {};

class Rule;

// One search hit with positions, in UTF-16 units of the searched text. A group that took
// no part has empty text and the positions -1. Groups are read by the name the pattern
// gives them; the lists hold them in the order of their opening parentheses.
struct RuleMatch {
    qsizetype start = -1;
    qsizetype end = -1;
    QStringList captures;
    QList<qsizetype> groupStarts;
    QList<qsizetype> groupEnds;
    const Rule *rule = nullptr;

    QString captured(const char *name) const;
    qsizetype capturedStart(const char *name) const;
    qsizetype capturedEnd(const char *name) const;
};

// One compiled pattern. Compiled once when built, then only read, from any thread.
class Rule {
public:
    explicit Rule(const QString &pattern);
    Rule(Rule &&) noexcept;
    ~Rule();

    QString pattern() const;

    // A number of its own among the rules of this process, given when it is built.
    int serial() const { return slot; }

    // The captures of the leftmost match, one text per group; nothing when there is no match.
    std::optional<QStringList> match(const QString &text) const;

    // The leftmost match that starts at or after `from`; the text before `from` still
    // counts for look-behind.
    std::optional<RuleMatch> find(const QString &text, qsizetype from = 0) const;

    // The position of the group with this name among the captures. A name the pattern does
    // not hold is a programming error and stops the program.
    qsizetype groupIndex(const char *name) const;

private:
    std::unique_ptr<icu::RegexPattern> regex;
    int slot;
};

} // namespace DeadlineParser
