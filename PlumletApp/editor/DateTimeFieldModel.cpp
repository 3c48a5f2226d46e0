#include "editor/DateTimeFieldModel.h"

#include <QVariantMap>

namespace {

// The largest value a piece takes, so that a first digit no second digit could follow
// ("4" for a month) completes the piece at once.
int maximum(DateTimeFields::Field field, bool twelveHour)
{
    switch (field) {
    case DateTimeFields::Field::year:
        return 9999;
    case DateTimeFields::Field::month:
        return 12;
    case DateTimeFields::Field::day:
        return 31;
    case DateTimeFields::Field::hour:
        return twelveHour ? 12 : 23;
    case DateTimeFields::Field::minute:
        return 59;
    case DateTimeFields::Field::period:
        return 1;
    }
    return 0;
}

} // namespace

DateTimeFieldModel::DateTimeFieldModel(QObject *parent) : QObject(parent)
{
    rebuild();
}

void DateTimeFieldModel::setValue(double seconds)
{
    if (seconds == m_value)
        return;
    m_value = seconds;
    rebuild();
    emit valueChanged();
}

void DateTimeFieldModel::setLanguageTag(const QString &tag)
{
    if (tag == m_languageTag)
        return;
    m_languageTag = tag;
    finishTyping();
    rebuild();
}

QVariantList DateTimeFieldModel::segments() const
{
    QVariantList list;
    for (const auto &segment : m_segments) {
        list.append(QVariantMap{{QStringLiteral("field"), int(segment.field)},
                                {QStringLiteral("text"), segment.text},
                                {QStringLiteral("separator"), segment.separator}});
    }
    return list;
}

void DateTimeFieldModel::rebuild()
{
    m_segments = DateTimeFields::segments(instantFromSeconds(m_value), m_languageTag);
    emit segmentsChanged();
}

void DateTimeFieldModel::change(Instant instant)
{
    const double seconds = secondsSince1970(instant);
    if (seconds == m_value)
        return;
    setValue(seconds);
    emit edited(seconds);
}

int DateTimeFieldModel::step(int index, int delta)
{
    if (index < 0 || index >= m_segments.size())
        return index;
    finishTyping();
    change(DateTimeFields::step(instantFromSeconds(m_value), m_segments[index].field, delta));
    return index;
}

int DateTimeFieldModel::typeDigit(int index, int digit)
{
    if (index < 0 || index >= m_segments.size() || digit < 0 || digit > 9)
        return index;
    const DateTimeFields::Field field = m_segments[index].field;
    if (field == DateTimeFields::Field::period)
        return index;
    if (index != m_typingIndex) {
        m_typingIndex = index;
        m_typed.clear();
    }
    m_typed += QString::number(digit);
    const bool twelveHour = std::any_of(m_segments.cbegin(), m_segments.cend(), [](const auto &s) {
        return s.field == DateTimeFields::Field::period;
    });
    const Instant before = instantFromSeconds(m_value);
    const Instant typed = DateTimeFields::assign(before, field, m_typed.toInt(), twelveHour);
    // A year is only complete with four digits; until then it is shown as it stands.
    if (field != DateTimeFields::Field::year || m_typed.size() == DateTimeFields::width(field))
        change(typed);
    if (m_typed.size() < DateTimeFields::width(field) && m_typed.toInt() * 10 <= maximum(field, twelveHour))
        return index;
    finishTyping();
    return std::min(index + 1, int(m_segments.size()) - 1);
}

void DateTimeFieldModel::finishTyping()
{
    m_typingIndex = -1;
    m_typed.clear();
}
