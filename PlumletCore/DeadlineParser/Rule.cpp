#include "Rule.h"

#include <unicode/regex.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace DeadlineParser {

namespace {

// How long one search may run, in ICU's units of ten thousand engine steps (a second or
// two here). Every pattern is linear in the text and the slowest takes a few tenths of a
// second on 100,000 characters, so this only stops a runaway search. The engine's default
// backtracking limit (8 MB) stays: a run of some 200,000 spaces after a period word
// exhausts it, and such a text then has no deadline.
constexpr int32_t matchTimeLimit = 2000;

std::atomic<int> nextSlot{0};

// A matcher holds per-search state, so each thread keeps its own per rule; the pattern
// itself is shared and read-only.
struct Matchers {
    std::vector<std::unique_ptr<icu::RegexMatcher>> bySlot;
    ~Matchers();
};

thread_local Matchers matchers;
// Trivially destructible, so still readable while the thread's other objects go away.
thread_local bool matchersAlive = false;

Matchers::~Matchers()
{
    matchersAlive = false;
}

icu::RegexMatcher &matcherFor(const icu::RegexPattern &pattern, int slot)
{
    matchersAlive = true;
    std::vector<std::unique_ptr<icu::RegexMatcher>> &bySlot = matchers.bySlot;
    if (bySlot.size() <= size_t(slot))
        bySlot.resize(size_t(slot) + 1);
    std::unique_ptr<icu::RegexMatcher> &matcher = bySlot[size_t(slot)];
    if (!matcher) {
        UErrorCode status = U_ZERO_ERROR;
        matcher.reset(pattern.matcher(status));
        if (U_FAILURE(status))
            throw MatchAborted();
        matcher->setTimeLimit(matchTimeLimit, status);
    }
    return *matcher;
}

// Points a matcher at a text for one search and detaches it afterwards, so it never
// keeps a reference to a buffer that is about to go away.
class Search {
public:
    Search(icu::RegexMatcher &matcher, const QString &text)
        : matcher(matcher)
        , input(false, reinterpret_cast<const char16_t *>(text.utf16()),
                int32_t(std::min<qsizetype>(text.size(), std::numeric_limits<int32_t>::max())))
    {
        matcher.reset(input);
    }
    ~Search() { matcher.reset(icu::UnicodeString()); }
    Search(const Search &) = delete;
    Search &operator=(const Search &) = delete;

    icu::RegexMatcher &matcher;
    icu::UnicodeString input;
};

} // namespace

Rule::Rule(const QString &pattern)
    : slot(nextSlot++)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    const icu::UnicodeString source(reinterpret_cast<const char16_t *>(pattern.utf16()), int32_t(pattern.size()));
    regex.reset(icu::RegexPattern::compile(source, 0, where, status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "PlumletCore/DeadlineParser: pattern does not compile (%s at offset %d): %s\n",
                     u_errorName(status), where.offset, pattern.toUtf8().constData());
        std::abort();
    }
}

Rule::Rule(Rule &&) noexcept = default;

Rule::~Rule()
{
    // The recogniser's rules live as long as the process; a short-lived rule frees its
    // matcher on this thread at once rather than at thread exit.
    if (regex && matchersAlive && size_t(slot) < matchers.bySlot.size())
        matchers.bySlot[size_t(slot)].reset();
}

QString Rule::pattern() const
{
    const icu::UnicodeString &source = regex->pattern();
    return QString(reinterpret_cast<const QChar *>(source.getBuffer()), source.length());
}

qsizetype Rule::groupIndex(const char *name) const
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = regex->groupNumberFromName(name, -1, status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "PlumletCore/DeadlineParser: no group named %s in: %s\n", name,
                     pattern().toUtf8().constData());
        std::abort();
    }
    return number - 1;
}

QString RuleMatch::captured(const char *name) const
{
    return captures[rule->groupIndex(name)];
}

qsizetype RuleMatch::capturedStart(const char *name) const
{
    return groupStarts[rule->groupIndex(name)];
}

qsizetype RuleMatch::capturedEnd(const char *name) const
{
    return groupEnds[rule->groupIndex(name)];
}

std::optional<QStringList> Rule::match(const QString &text) const
{
    std::optional<RuleMatch> found = find(text);
    if (!found)
        return std::nullopt;
    return std::move(found->captures);
}

std::optional<RuleMatch> Rule::find(const QString &text, qsizetype from) const
{
    Search search(matcherFor(*regex, slot), text);
    icu::RegexMatcher &matcher = search.matcher;
    UErrorCode status = U_ZERO_ERROR;
    if (from > search.input.length())
        return std::nullopt;
    const bool found = matcher.find(int64_t(from), status);
    if (U_FAILURE(status))
        throw MatchAborted();
    if (!found)
        return std::nullopt;

    RuleMatch result;
    result.rule = this;
    result.start = matcher.start(status);
    result.end = matcher.end(status);
    const int32_t groups = matcher.groupCount();
    result.captures.reserve(groups);
    for (int32_t group = 1; group <= groups; ++group) {
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        result.groupStarts.append(start);
        result.groupEnds.append(end);
        result.captures.append(start < 0 ? QString() : text.mid(start, end - start));
    }
    if (U_FAILURE(status))
        throw MatchAborted();
    return result;
}

} // namespace DeadlineParser
