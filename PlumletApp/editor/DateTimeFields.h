#pragma once

#include "Instant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>


// The pieces of a date-and-time field in the order and wording of a locale: year, month,
// day, hour, minute and, where the locale uses a twelve-hour clock, the day period.
namespace DateTimeFields {

enum class Field { year, month, day, hour, minute, period };

struct Segment {
    Field field;
    QString text;       // the value as the locale writes it
    QString separator;  // the literal text that follows it ("/", ", ", " h ")
};

// The instant in the default time zone, split as the date-and-time pattern of the locale
// with this BCP 47 tag ("zh-Hans", "fr-CA") writes it.
QList<Segment> segments(Instant instant, const QString &languageTag);

// One step of a single field; the others stay put (minute 59 goes to 00 within the same hour,
// 31 January plus a month is the last day of February).
Instant step(Instant instant, Field field, int delta);

// Sets one field to a typed value (month 1–12, hour 0–23 or 1–12 with the period kept,
// period 0 = AM, 1 = PM); a value the field cannot take leaves the instant unchanged.
Instant assign(Instant instant, Field field, int value, bool twelveHourClock);

// The names of the two day periods in this language, AM first.
QStringList periodNames(const QString &languageTag);

// The day period (0 = AM, 1 = PM) that a letter typed into it names in this language:
// "p" in English, "후" in Korean; none when the letter names neither or both.
std::optional<int> periodTyped(const QString &typed, const QString &languageTag);

// Digits a field takes when typed, used to move on once a field is full.
int width(Field field);

} // namespace DateTimeFields
