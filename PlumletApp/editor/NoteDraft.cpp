/*
 * Holds a task's editable values and settles where its deadline comes from. setText asks the
 * recogniser while inference is on, the two by-hand setters switch inference off, and
 * deadlineForSaving picks the value to store. The draft's clock gives the time for construction
 * and typing, while saving passes its own `now`.
 */
#include "editor/NoteDraft.h"

#include "DeadlineParser/DeadlineParser.h"
#include "DeadlineParser/UserCalendar.h"

#include <cmath>
#include <unicode/calendar.h>

namespace {

// One calendar for the whole process: typing must not build ICU objects per keystroke.
const icu::Calendar &sharedCalendar()
{
    static const std::unique_ptr<icu::Calendar> calendar = userCalendar();
    return *calendar;
}

} // namespace

// m_clock is declared before m_deadline and so initialised first; the deadline's initialiser can
// call it although `clock` has been moved from.
NoteDraft::NoteDraft(Clock clock)
    : m_clock(std::move(clock)),
      m_identity(QUuid::createUuid()),
      m_deadline(defaultDeadline(m_clock(), sharedCalendar()))
{
    setText(QString());
}

NoteDraft::NoteDraft(const TodoItem &item, Clock clock)
    : m_clock(std::move(clock)),
      m_identity(QUuid::createUuid()),
      m_id(item.id),
      m_created(item.createdAt),
      m_completed(item.completedAt),
      m_text(item.text),
      m_priority(item.priority),
      m_hasDeadline(item.dueAt.has_value()),
      m_deadline(item.dueAt.value_or(defaultDeadline(m_clock(), sharedCalendar()))),
      m_infersDeadline(false)
{
}

void NoteDraft::setText(const QString &text)
{
    m_text = text;
    if (!m_infersDeadline)
        return;
    // Blank text names no deadline; not asking keeps the recogniser's patterns from being
    // compiled during start-up, before anything has been typed.
    const std::optional<Instant> recognised = text.trimmed().isEmpty()
        ? std::nullopt
        : DeadlineParser::infer(text, m_clock(), sharedCalendar());
    m_hasDeadline = recognised.has_value();
    // When the text stops naming a deadline, m_deadline keeps its last value, which is what a
    // switch turned on by hand then shows.
    if (recognised)
        m_deadline = *recognised;
}

void NoteDraft::setHasDeadlineByHand(bool hasDeadline)
{
    m_infersDeadline = false;
    m_hasDeadline = hasDeadline;
}

void NoteDraft::setDeadlineByHand(Instant deadline)
{
    m_infersDeadline = false;
    m_deadline = deadline;
}

std::optional<Instant> NoteDraft::deadlineForSaving(Instant now) const
{
    if (!m_hasDeadline)
        return std::nullopt;
    // "in 10 minutes" typed at 9:00 gives 9:10; saved at 9:15 it is read again and gives 9:25. A
    // deadline set by hand is returned even when it has passed.
    if (m_infersDeadline && m_deadline <= now)
        return DeadlineParser::infer(m_text, now, sharedCalendar());
    return m_deadline;
}

Instant NoteDraft::defaultDeadline(Instant now, const icu::Calendar &calendar)
{
    const std::unique_ptr<icu::Calendar> work(calendar.clone());
    if (!work)
        return now;
    UErrorCode status = U_ZERO_ERROR;
    work->setTime(secondsSince1970(now) * 1000.0, status);
    // Adds a calendar day, not 24 hours, so the time of day is kept across a daylight-saving
    // change.
    work->add(UCAL_DATE, 1, status);
    const UDate tomorrow = work->getTime(status);
    if (U_FAILURE(status))
        return now;
    const Instant sameTime = instantFromSeconds(tomorrow / 1000.0);

    // 14:35:42 today becomes 14:35:00 tomorrow.
    work->set(UCAL_SECOND, 0);
    work->set(UCAL_MILLISECOND, 0);
    const UDate minute = work->getTime(status);
    if (U_FAILURE(status))
        return sameTime;
    return instantFromSeconds(minute / 1000.0);
}
