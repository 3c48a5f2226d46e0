#include "Rule.h"

#include "RequiredLiterals.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <algorithm>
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

// The names of the groups a pattern gives, with their positions among the captures, as
// the engine numbers them.
std::vector<std::pair<QByteArray, qsizetype>> groupNames(const icu::RegexPattern &regex, const QString &pattern)
{
    std::vector<std::pair<QByteArray, qsizetype>> names;
    for (qsizetype at = pattern.indexOf(u"(?<"); at >= 0; at = pattern.indexOf(u"(?<", at + 1)) {
        const qsizetype first = at + 3;
        const qsizetype close = pattern.indexOf(u'>', first);
        if (close < 0 || first >= pattern.size() || !(pattern[first].isLetter() && pattern[first].unicode() < 128))
            continue;
        const QByteArray name = pattern.mid(first, close - first).toLatin1();
        UErrorCode status = U_ZERO_ERROR;
        const int32_t number = regex.groupNumberFromName(name.constData(), int32_t(name.size()), status);
        // Text that only looks like a group (in a class, after an escape) has no number.
        if (U_SUCCESS(status))
            names.emplace_back(name, number - 1);
    }
    return names;
}

// Group names are short and mostly differ early: a loop beats a call to strcmp.
bool sameName(const QByteArray &known, const char *name)
{
    const char *const ours = known.constData();
    qsizetype index = 0;
    for (; index < known.size(); ++index) {
        if (ours[index] != name[index])
            return false;
    }
    return name[index] == '\0';
}

// A bit for a lead's first two units, shared with other pairs.
size_t pairBit(QChar first, QChar second)
{
    return (size_t(first.unicode()) * 31 + second.unicode()) % 4096;
}

// Orders texts by their first unit alone.
struct FrontOrder {
    bool operator()(const QString &lead, QChar unit) const { return lead.front() < unit; }
    bool operator()(QChar unit, const QString &lead) const { return unit < lead.front(); }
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
    for (auto &[name, index] : groupNames(*regex, pattern))
        namedGroups.push_back({name, index});
    if (const std::optional<QStringList> found = matchLeads(pattern)) {
        leadsKnown = true;
        leads.assign(found->cbegin(), found->cend());
        std::sort(leads.begin(), leads.end(), [](const QString &a, const QString &b) { return a.front() < b.front(); });
        for (const QString &lead : leads) {
            startBits.set(lead.front().unicode() % startBits.size());
            if (lead.size() == 1)
                shortStartBits.set(lead.front().unicode() % shortStartBits.size());
            else
                pairBits.set(pairBit(lead[0], lead[1]));
        }
    }
}

Rule::Rule(const QString &pattern, PlaceMatcher byHand)
    : Rule(pattern)
{
    this->byHand = std::move(byHand);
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
    for (const NamedGroup &group : namedGroups) {
        if (sameName(group.name, name))
            return group.index;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = regex->groupNumberFromName(name, -1, status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "PlumletCore/DeadlineParser: no group named %s in: %s\n", name,
                     pattern().toUtf8().constData());
        std::abort();
    }
    return number - 1;
}

QString RuleMatch::textOf(const Span &group) const
{
    return group.start < 0 ? QString() : text.mid(group.start, group.end - group.start);
}

QStringList RuleMatch::captures() const
{
    QStringList all;
    all.reserve(groups.size());
    for (const Span &group : groups)
        all.append(textOf(group));
    return all;
}

QString RuleMatch::captured(const char *name) const
{
    return textOf(groups[rule->groupIndex(name)]);
}

QStringView RuleMatch::view(const char *name) const
{
    const Span &group = groups[rule->groupIndex(name)];
    return group.start < 0 ? QStringView() : QStringView(text).sliced(group.start, group.end - group.start);
}

qsizetype RuleMatch::capturedStart(const char *name) const
{
    return groups[rule->groupIndex(name)].start;
}

qsizetype RuleMatch::capturedEnd(const char *name) const
{
    return groups[rule->groupIndex(name)].end;
}

std::optional<QStringList> Rule::match(const QString &text) const
{
    const std::optional<RuleMatch> found = find(text);
    if (!found)
        return std::nullopt;
    return found->captures();
}

bool Rule::canStartAt(QStringView rest) const
{
    const QChar unit = rest.front();
    if (!startBits.test(unit.unicode() % startBits.size()))
        return false;
    // Unless a lead is this one unit, the next must fit too.
    if (!shortStartBits.test(unit.unicode() % shortStartBits.size())
        && (rest.size() < 2 || !pairBits.test(pairBit(unit, rest[1]))))
        return false;
    const auto [first, last] = std::equal_range(leads.cbegin(), leads.cend(), unit, FrontOrder());
    return std::any_of(first, last, [rest](const QString &lead) {
        return standsAt(rest, 0, std::u16string_view(reinterpret_cast<const char16_t *>(lead.utf16()), size_t(lead.size())));
    });
}

std::optional<RuleMatch> Rule::find(const QString &text, qsizetype from, Places places) const
{
    const int32_t length = int32_t(std::min<qsizetype>(text.size(), std::numeric_limits<int32_t>::max()));
    if (from > length)
        return std::nullopt;
    const char16_t *const units = reinterpret_cast<const char16_t *>(text.utf16());
    icu::RegexMatcher *engine = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // Pointed at the text only when the engine is needed: the hand-written matcher mostly
    // answers alone. The matcher keeps its own shallow copy of the text's units and is
    // pointed at the next text before every search, so it never reads these once they go.
    const auto engineOnText = [&]() -> icu::RegexMatcher & {
        if (!engine) {
            engine = &matcherFor(*regex, slot);
            UText input = UTEXT_INITIALIZER;
            utext_openUChars(&input, units, length, &status);
            engine->reset(&input);
            utext_close(&input);
        }
        return *engine;
    };

    bool found = false;
    if (places == Places::whereOneCanBegin && from >= 0 && (leadsKnown || byHand)) {
        // The engine would try every place in turn; only those where a text a match begins
        // with stands can give one, and the first of them that does is the leftmost match.
        for (int32_t at = int32_t(from); at < length && !found && U_SUCCESS(status); ++at) {
            if (leadsKnown && !canStartAt(QStringView(units + at, length - at)))
                continue;
            if (byHand) {
                RuleMatch result;
                switch (byHand(QStringView(units, length), at, result)) {
                case PlaceAnswer::match:
                    result.rule = this;
                    result.text = text;
                    result.start = at;
                    return result;
                case PlaceAnswer::noMatch:
                    continue;
                case PlaceAnswer::declined:
                    break;
                }
            }
            found = engineOnText().lookingAt(at, status);
        }
    } else {
        found = engineOnText().find(int64_t(from), status);
    }
    if (U_FAILURE(status))
        throw MatchAborted();
    if (!found)
        return std::nullopt;

    icu::RegexMatcher &matcher = *engine;
    RuleMatch result;
    result.rule = this;
    result.text = text;
    result.start = matcher.start(status);
    result.end = matcher.end(status);
    const int32_t groups = matcher.groupCount();
    result.groups.reserve(groups);
    for (int32_t group = 1; group <= groups; ++group)
        result.groups.append({matcher.start(group, status), matcher.end(group, status)});
    if (U_FAILURE(status))
        throw MatchAborted();
    return result;
}

} // namespace DeadlineParser
