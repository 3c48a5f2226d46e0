#pragma once

// Tasks as iCalendar VTODOs, read and written with libical. Writing into a server's text
// changes only the properties a task has and leaves everything else (descriptions,
// categories, alarms, other clients' X- properties, other components) as it was.
#include "SyncedTask.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace TaskVTodo {

// Bigger calendar objects, or longer summaries, are refused as hostile or broken.
inline constexpr qsizetype maxObjectBytes = 1 << 20;
inline constexpr qsizetype maxSummaryLength = 16384;

struct Read {
    SyncedTask synced;
    QString uid;        // exactly as the calendar spells it
    bool recurring = false;
};

// Real calendars nest three deep (a calendar, a task, its alarm).
inline constexpr int deepestNesting = 64;

// Whether calendar text can be given to the parser at all: not when it is cut off inside a
// component, nor when nested deeper than `deepestNesting` (libical frees what it parsed
// recursively: text nested a million deep overflows the stack).
enum class Shape { readable, cutShort, nestedTooDeep };
Shape shapeOf(const QByteArray &ics);

// The first VTODO of one calendar object; no value, with the reason, when there is none or
// it can't be a task (no UID, no summary, a date that doesn't parse, too big).
std::optional<Read> read(const QByteArray &ics, QString &reason);

// Every VTODO of a calendar file; the reason for each one left out goes to `skipped`. None
// from text that isn't `readable`.
QList<Read> readAll(const QByteArray &ics, QStringList &skipped);

// `task` as a calendar object with the given UID: a new one, or `original` with only our
// properties changed. Completing a recurring task moves it to its next occurrence instead.
QByteArray write(const SyncedTask &task, const QString &uid, const QByteArray &original, Instant now);

// One calendar holding all of `tasks` (with their UIDs), for export.
QByteArray writeCalendar(const QList<Read> &tasks, Instant now);

} // namespace TaskVTodo
