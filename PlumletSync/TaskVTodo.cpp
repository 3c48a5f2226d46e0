/*
 * Turns iCalendar text into tasks and tasks back into text, with libical's component tree in
 * between. Reading goes from the shape check through `parse` to `readComponent`, which either
 * fills a `Read` or gives a reason for refusing. Writing into existing text parses it again, reads
 * what it already says and lets `applyTask` change what differs before the tree becomes text once
 * more. A `Component` owns its whole tree, so raw pointers taken from it hold only while it lives.
 */
#include "TaskVTodo.h"

#include "RemoteUid.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <libical/ical.h>
#include <memory>

namespace {

constexpr const char *sortOrderName = "X-APPLE-SORT-ORDER";

struct ComponentFree {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Null when the shape check refuses the text or libical can't build a component from it, so
// callers must test the result before using it. The shape check comes first because it needs no
// parser and no recursion.
Component parse(const QByteArray &ics)
{
    if (TaskVTodo::shapeOf(ics) != TaskVTodo::Shape::readable)
        return nullptr;
    // Errors are reported in the text (X-LIC-ERROR), never by ending the process.
    static const bool quiet = (icalerror_set_errors_are_fatal(0), true);
    Q_UNUSED(quiet);
    return Component(icalparser_parse_string(ics.constData()));
}

// The `_r` call hands over a buffer that belongs to the caller, so it is copied and then given
// back through libical's own free function.
QByteArray text(icalcomponent *component)
{
    char *raw = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(raw);
    icalmemory_free_buffer(raw);
    return bytes;
}

// An instant for a calendar time: a date alone is the end of that day, that is the start of
// the next one, and a time without a zone is the user's wall time.
std::optional<Instant> instantOf(const icaltimetype &time)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return std::nullopt;
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return std::nullopt;
    // DUE 2025-06-11 becomes local midnight at the start of 12 June. Adding the day to the date,
    // not 24 hours to an instant, stays right on days when the clocks change.
    if (time.is_date)
        return instantFromSeconds(date.addDays(1).startOfDay().toMSecsSinceEpoch() / 1000.0);
    // A UTC or zoned time names one moment, so libical converts it. Only a time with neither goes
    // on to be read in the machine's zone.
    if (icaltime_is_utc(time) || time.zone)
        return instantFromSeconds(static_cast<double>(icaltime_as_timet_with_zone(time, time.zone)));
    const QTime clock(time.hour, time.minute, time.second);
    if (!clock.isValid())
        return std::nullopt;
    return instantFromSeconds(QDateTime(date, clock).toMSecsSinceEpoch() / 1000.0);
}

// iCalendar times hold whole seconds, so the fraction is dropped. Rounding is downwards before
// 1970 too: -0.5 becomes -1, where a plain cast would give 0.
icaltimetype utcTime(Instant instant)
{
    const auto seconds = static_cast<time_t>(std::floor(secondsSince1970(instant)));
    return icaltime_from_timet_with_zone(seconds, 0, icaltimezone_get_utc_timezone());
}

icalproperty *firstProperty(icalcomponent *component, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(component, kind);
}

// All X- properties share one kind in libical, so the name has to be checked on each of them.
icalproperty *sortOrderProperty(icalcomponent *component)
{
    for (icalproperty *property = firstProperty(component, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(property), sortOrderName) == 0)
            return property;
    }
    return nullptr;
}

// Asks for the first match again after each removal, since the property just freed can't serve as
// a position to go on from. A removed property no longer belongs to the component and must be
// freed here.
void removeAll(icalcomponent *component, icalproperty_kind kind)
{
    while (icalproperty *property = firstProperty(component, kind)) {
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

// `property` belongs to the component afterwards; the caller must not free it.
void replace(icalcomponent *component, icalproperty_kind kind, icalproperty *property)
{
    removeAll(component, kind);
    icalcomponent_add_property(component, property);
}

// Folds the 0 to 9 scale into three steps: 1 to 4 high, 6 to 9 low. 5, 0 (which means undefined in
// iCalendar) and anything out of range count as normal.
TodoPriority priorityOf(int value)
{
    if (value >= 1 && value <= 4)
        return TodoPriority::high;
    if (value >= 6 && value <= 9)
        return TodoPriority::low;
    return TodoPriority::normal;
}

// Each value reads back through `priorityOf` as the priority it came from. Other values are
// folded: a 3 reads as high, and stays 3 in the text until the priority itself changes, because
// `applyTask` compares the folded values.
int priorityValue(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::high:
        return 1;
    case TodoPriority::low:
        return 9;
    case TodoPriority::normal:
        break;
    }
    return 5;
}

// The parser turns a value it can't read into an X-LIC-ERROR; one about a property we map
// means the task can't be trusted.
bool hasErrorInOurProperties(icalcomponent *vtodo, QString &reason)
{
    static const char *const ours[] = {"UID", "SUMMARY", "PRIORITY", "CREATED", "DUE", "DTSTART",
                                       "STATUS", "COMPLETED", "RRULE", sortOrderName};
    for (icalproperty *error = firstProperty(vtodo, ICAL_XLICERROR_PROPERTY); error;
         error = icalcomponent_get_next_property(vtodo, ICAL_XLICERROR_PROPERTY)) {
        const QString message = QString::fromUtf8(icalproperty_get_xlicerror(error));
        for (const char *name : ours) {
            if (message.contains(QLatin1String(name), Qt::CaseInsensitive)) {
                reason = QStringLiteral("unreadable value: %1").arg(message.left(200));
                return true;
            }
        }
    }
    return false;
}

// Fills a `Read` from one VTODO, or returns none with `reason` set. A missing UID or summary, or
// an unreadable deadline, refuses the whole task, while a missing creation or completion time is
// replaced by the nearest substitute.
std::optional<TaskVTodo::Read> readComponent(icalcomponent *vtodo, QString &reason)
{
    if (hasErrorInOurProperties(vtodo, reason))
        return std::nullopt;
    const char *uid = icalcomponent_get_uid(vtodo);
    if (!uid || !*uid) {
        reason = QStringLiteral("a task without UID");
        return std::nullopt;
    }
    TaskVTodo::Read read;
    read.uid = QString::fromUtf8(uid);
    TodoItem &task = read.synced.task;
    // The id comes from the UID alone, so edits to other properties don't change which task this
    // is.
    task.id = RemoteUid::taskId(read.uid);

    const char *summary = icalcomponent_get_summary(vtodo);
    task.text = QString::fromUtf8(summary ? summary : "").trimmed();
    if (task.text.isEmpty()) {
        reason = QStringLiteral("task %1 has no summary").arg(read.uid.left(80));
        return std::nullopt;
    }
    if (task.text.size() > TaskVTodo::maxSummaryLength) {
        reason = QStringLiteral("task %1 has a summary of %2 characters").arg(read.uid.left(80)).arg(task.text.size());
        return std::nullopt;
    }

    if (icalproperty *priority = firstProperty(vtodo, ICAL_PRIORITY_PROPERTY))
        task.priority = priorityOf(icalproperty_get_priority(priority));

    std::optional<Instant> created;
    if (icalproperty *property = firstProperty(vtodo, ICAL_CREATED_PROPERTY))
        created = instantOf(icalproperty_get_created(property));
    // CREATED is optional, so DTSTAMP stands in for it, and 1970 when neither can be read.
    // `createdAt` thus always has a value, which the completion fallback below relies on.
    if (!created)
        created = instantOf(icalcomponent_get_dtstamp(vtodo));
    task.createdAt = created.value_or(instantFromSeconds(0));

    // A deadline can also be given as DTSTART plus DURATION, which `icalcomponent_get_due` adds
    // up. If one is stated but can't be read, the task is refused, since passing it on without a
    // deadline would look like the deadline had been removed.
    if (firstProperty(vtodo, ICAL_DUE_PROPERTY) || firstProperty(vtodo, ICAL_DURATION_PROPERTY)) {
        task.dueAt = instantOf(icalcomponent_get_due(vtodo));
        if (!task.dueAt) {
            reason = QStringLiteral("task %1 has a due date that can't be read").arg(read.uid.left(80));
            return std::nullopt;
        }
    }

    icalproperty *completed = firstProperty(vtodo, ICAL_COMPLETED_PROPERTY);
    // Either sign is enough: some tasks carry only the status, others only the COMPLETED time. The
    // time is taken from COMPLETED, then LAST-MODIFIED, then the creation time, so a finished task
    // never turns up as open for want of a date.
    if (icalcomponent_get_status(vtodo) == ICAL_STATUS_COMPLETED || completed) {
        std::optional<Instant> at = completed ? instantOf(icalproperty_get_completed(completed)) : std::nullopt;
        if (!at) {
            if (icalproperty *modified = firstProperty(vtodo, ICAL_LASTMODIFIED_PROPERTY))
                at = instantOf(icalproperty_get_lastmodified(modified));
        }
        task.completedAt = at.value_or(task.createdAt);
    }

    if (icalproperty *order = sortOrderProperty(vtodo)) {
        // A sort order that isn't a whole number is ignored and leaves the key unset; it is no
        // reason to refuse the task.
        bool ok = false;
        const qint64 key = QByteArray(icalproperty_get_x(order)).trimmed().toLongLong(&ok);
        if (ok)
            read.synced.sortKey = key;
    }
    read.recurring = firstProperty(vtodo, ICAL_RRULE_PROPERTY) != nullptr;
    return read;
}

// Moves a recurring task to its first occurrence after the current one: DTSTART (when there
// is one) to that occurrence, DUE by the same step. False when the series has ended.
bool advanceRecurrence(icalcomponent *vtodo)
{
    icalproperty *rule = firstProperty(vtodo, ICAL_RRULE_PROPERTY);
    const icaltimetype due = icalcomponent_get_due(vtodo);
    const icaltimetype start = icalcomponent_get_dtstart(vtodo);
    const bool hasStart = !icaltime_is_null_time(start);
    const bool hasDue = firstProperty(vtodo, ICAL_DUE_PROPERTY) && !icaltime_is_null_time(due);
    if (!rule || (!hasStart && !hasDue))
        return false;
    // The rule is counted from DTSTART when there is one, and from DUE otherwise.
    const icaltimetype anchor = hasStart ? start : due;
    icalrecur_iterator *iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), anchor);
    if (!iterator)
        return false;
    icaltimetype next = icaltime_null_time();
    // Bounded: a rule whose occurrences never pass the anchor must not spin forever.
    for (int step = 0; step < 100000; ++step) {
        const icaltimetype occurrence = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(occurrence))
            break;
        // The series can begin with the anchor itself, so only an occurrence strictly later counts
        // as the next one.
        if (icaltime_compare(occurrence, anchor) > 0) {
            next = occurrence;
            break;
        }
    }
    icalrecur_iterator_free(iterator);
    // Reached when the rule has run out or the step limit was hit. Nothing in `vtodo` has been
    // changed by then, so the caller can still complete the task in the ordinary way.
    if (icaltime_is_null_time(next))
        return false;
    // Weekly with DTSTART 2 June and DUE 4 June: the next occurrence is 9 June, the span is two
    // days, so DUE becomes 11 June. The span must be taken before DTSTART is overwritten.
    if (hasStart && hasDue) {
        const icaldurationtype span = icaltime_subtract(due, start);
        icalcomponent_set_dtstart(vtodo, next);
        icalcomponent_set_due(vtodo, icaltime_add(next, span));
    } else if (hasStart) {
        icalcomponent_set_dtstart(vtodo, next);
    } else {
        icalcomponent_set_due(vtodo, next);
    }
    return true;
}

// Status, completion time and percentage are set together so that they can't contradict each
// other. Old COMPLETED and PERCENT-COMPLETE values go first in both cases, or a reopened task
// would still read as done.
void setCompletion(icalcomponent *vtodo, const std::optional<Instant> &completedAt)
{
    removeAll(vtodo, ICAL_COMPLETED_PROPERTY);
    removeAll(vtodo, ICAL_PERCENTCOMPLETE_PROPERTY);
    if (completedAt) {
        icalcomponent_set_status(vtodo, ICAL_STATUS_COMPLETED);
        icalcomponent_add_property(vtodo, icalproperty_new_completed(utcTime(*completedAt)));
        icalcomponent_add_property(vtodo, icalproperty_new_percentcomplete(100));
    } else {
        icalcomponent_set_status(vtodo, ICAL_STATUS_NEEDSACTION);
    }
}

// Writes the properties of `synced` that differ from what `vtodo` holds (`was`, none for a
// new task), then stamps the write.
void applyTask(icalcomponent *vtodo, const SyncedTask &synced, const std::optional<SyncedTask> &was,
               bool recurring, Instant now)
{
    const TodoItem &task = synced.task;
    // Null when there is nothing to compare with, which makes each check below write its property.
    const TodoItem *old = was ? &was->task : nullptr;
    if (!old || old->text != task.text)
        icalcomponent_set_summary(vtodo, task.text.toUtf8().constData());
    if (!old || old->priority != task.priority)
        replace(vtodo, ICAL_PRIORITY_PROPERTY, icalproperty_new_priority(priorityValue(task.priority)));
    if (!old || !SyncedFields::sameInstant(old->createdAt, task.createdAt))
        replace(vtodo, ICAL_CREATED_PROPERTY, icalproperty_new_created(utcTime(task.createdAt)));
    // iCalendar allows DUE or DURATION in a VTODO but not both, so the old DURATION has to go
    // along with the old DUE.
    if (!old || !SyncedFields::sameInstant(old->dueAt, task.dueAt)) {
        removeAll(vtodo, ICAL_DURATION_PROPERTY);
        removeAll(vtodo, ICAL_DUE_PROPERTY);
        if (task.dueAt)
            icalcomponent_add_property(vtodo, icalproperty_new_due(utcTime(*task.dueAt)));
    }
    // The step to the next occurrence happens only when the task goes from open to done; one that
    // was already done isn't moved again. It must come after the deadline was written above,
    // because `advanceRecurrence` reads DUE from `vtodo`. When the series has ended it returns
    // false, and the task is completed for good by the second branch.
    const bool nowCompleted = task.completedAt.has_value();
    if (recurring && nowCompleted && !(old && old->completedAt) && advanceRecurrence(vtodo))
        setCompletion(vtodo, std::nullopt);
    else if (!old || !SyncedFields::sameInstant(old->completedAt, task.completedAt))
        setCompletion(vtodo, task.completedAt);
    // The old property is removed in either case; without a new key the task ends up with no sort
    // order at all.
    if (!was || was->sortKey != synced.sortKey) {
        if (icalproperty *order = sortOrderProperty(vtodo)) {
            icalcomponent_remove_property(vtodo, order);
            icalproperty_free(order);
        }
        if (synced.sortKey) {
            icalproperty *order = icalproperty_new_x(QByteArray::number(*synced.sortKey).constData());
            icalproperty_set_x_name(order, sortOrderName);
            icalcomponent_add_property(vtodo, order);
        }
    }
    // The parser's own error notes are not the task's: never send them back.
    removeAll(vtodo, ICAL_XLICERROR_PROPERTY);
    replace(vtodo, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(utcTime(now)));
    icalcomponent_set_dtstamp(vtodo, utcTime(now));
}

icalcomponent *newCalendar()
{
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//tuvelle//tuvelle//EN"));
    return calendar;
}

// The component comes back without an owner: the caller must add it to a calendar, which then
// frees it. `recurring` is false because a task built from nothing has no RRULE.
icalcomponent *newTodo(const SyncedTask &task, const QString &uid, Instant now)
{
    icalcomponent *vtodo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_set_uid(vtodo, uid.toUtf8().constData());
    applyTask(vtodo, task, std::nullopt, false, now);
    return vtodo;
}

// The text may be a bare VTODO without a calendar around it, in which case the root is the task.
// Null when there is none.
icalcomponent *firstTodo(icalcomponent *root)
{
    if (icalcomponent_isa(root) == ICAL_VTODO_COMPONENT)
        return root;
    return icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT);
}

} // namespace

namespace TaskVTodo {

// Counts BEGIN and END lines without parsing, so its cost is one pass and no recursion.
// BEGIN:VCALENDAR, BEGIN:VTODO, END:VTODO leaves a depth of 1 and is `cutShort`. Names aren't
// paired up, an END at depth 0 is ignored, and text with no components at all counts as
// `readable`, leaving the parser to find nothing in it.
Shape shapeOf(const QByteArray &ics)
{
    int depth = 0;
    for (qsizetype start = 0; start < ics.size();) {
        qsizetype end = ics.indexOf('\n', start);
        if (end < 0)
            end = ics.size();
        // Names are case-insensitive; a folded line's continuation starts with a space.
        const QByteArrayView line(ics.constData() + start, end - start);
        if (line.size() >= 6 && qstrnicmp(line.data(), "BEGIN:", 6) == 0) {
            // 64 open components pass; the 65th stops the scan at once.
            if (++depth > deepestNesting)
                return Shape::nestedTooDeep;
        } else if (line.size() >= 4 && qstrnicmp(line.data(), "END:", 4) == 0 && depth > 0) {
            --depth;
        }
        start = end + 1;
    }
    return depth > 0 ? Shape::cutShort : Shape::readable;
}

std::optional<Read> read(const QByteArray &ics, QString &reason)
{
    // Size is checked first, so an oversized object is neither scanned nor parsed.
    if (ics.size() > maxObjectBytes) {
        reason = QStringLiteral("a calendar object of %1 bytes").arg(ics.size());
        return std::nullopt;
    }
    // `parse` makes the same check but only returns null; asking here gives the user the precise
    // reason.
    switch (shapeOf(ics)) {
    case Shape::readable:
        break;
    case Shape::cutShort:
        reason = QStringLiteral("the calendar is cut short: it ends inside a component");
        return std::nullopt;
    case Shape::nestedTooDeep:
        reason = QStringLiteral("the calendar is nested more than %1 levels deep").arg(deepestNesting);
        return std::nullopt;
    }
    const Component root = parse(ics);
    icalcomponent *vtodo = root ? firstTodo(root.get()) : nullptr;
    if (!vtodo) {
        reason = QStringLiteral("no task in the calendar object");
        return std::nullopt;
    }
    return readComponent(vtodo, reason);
}

QList<Read> readAll(const QByteArray &ics, QStringList &skipped)
{
    QList<Read> tasks;
    const Component root = parse(ics);
    // Nothing is added to `skipped` here: it lists single tasks, not a file that failed as a
    // whole.
    if (!root)
        return tasks;
    if (icalcomponent_isa(root.get()) == ICAL_VTODO_COMPONENT) {
        QString reason;
        if (auto task = readComponent(root.get(), reason))
            tasks.append(*task);
        else
            skipped.append(reason);
        return tasks;
    }
    for (icalcomponent *vtodo = icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT); vtodo;
         vtodo = icalcomponent_get_next_component(root.get(), ICAL_VTODO_COMPONENT)) {
        QString reason;
        if (auto task = readComponent(vtodo, reason))
            tasks.append(*task);
        else
            skipped.append(reason);
    }
    return tasks;
}

// `uid` is used only for a new object; an `original` that holds a task keeps its own. If
// `original` can't be parsed or holds no VTODO, a new calendar is written in its place.
QByteArray write(const SyncedTask &task, const QString &uid, const QByteArray &original, Instant now)
{
    if (!original.isEmpty()) {
        const Component root = parse(original);
        if (icalcomponent *vtodo = root ? firstTodo(root.get()) : nullptr) {
            QString reason;
            // When the old task can't be read, `was` is empty and `applyTask` writes all the
            // mapped properties afresh, while the rest of the object stays. `reason` isn't needed
            // for that.
            const std::optional<Read> was = readComponent(vtodo, reason);
            applyTask(vtodo, task, was ? std::optional<SyncedTask>(was->synced) : std::nullopt,
                      firstProperty(vtodo, ICAL_RRULE_PROPERTY) != nullptr, now);
            return text(root.get());
        }
    }
    const Component calendar(newCalendar());
    // The calendar takes over the new VTODO and frees it with the rest of the tree.
    icalcomponent_add_component(calendar.get(), newTodo(task, uid, now));
    return text(calendar.get());
}

QByteArray writeCalendar(const QList<Read> &tasks, Instant now)
{
    const Component calendar(newCalendar());
    for (const Read &task : tasks)
        icalcomponent_add_component(calendar.get(), newTodo(task.synced, task.uid, now));
    return text(calendar.get());
}

} // namespace TaskVTodo
