/*
 * Keeps an instant as seconds since 1970 together with the pieces it is shown as, and turns keys
 * into changes of that instant. step(), typeDigit() and typeText() compute a new instant with
 * DateTimeFields and hand it to change(), which stores it through setValue(), rebuilding the
 * pieces, and then emits edited(). Digits gather in m_typed for the piece at m_typingIndex; moving
 * to another piece, stepping or a new language ends that run through finishTyping().
 */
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
    // An equal value stops here, so writing back a value just reported by edited() causes no
    // further signals. Digits being typed are kept, since change() passes through here between two
    // digits.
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
    // Another language can order the pieces differently, so the typing index could point at the
    // wrong one.
    finishTyping();
    rebuild();
}

QVariantList DateTimeFieldModel::segments() const
{
    QVariantList list;
    for (const auto &segment : m_segments) {
        list.append(QVariantMap{{QStringLiteral("field"), int(segment.field)},
                                {QStringLiteral("text"), segment.text},
                                {QStringLiteral("separator"), segment.separator},
                                {QStringLiteral("samples"), samples(segment.field)}});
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
        finishTyping();
        m_typingIndex = index;
    }
    m_typed += QString::number(digit);
    const bool twelveHour = twelveHourClock();
    const Instant before = instantFromSeconds(m_value);
    // All digits so far are assigned as one number: 4 then 5 in the minutes sets 4, then 45. A
    // number out of range, such as a leading 0 for the month, leaves the instant as it was.
    const Instant typed = DateTimeFields::assign(before, field, m_typed.toInt(), twelveHour);
    // For a month, 1 waits because 10 is within 12, while 4 is full at once because 40 is not.
    const bool full = m_typed.size() >= DateTimeFields::width(field)
        || m_typed.toInt() * 10 > maximum(field, twelveHour);
    // A year waits for its fourth digit; otherwise typing 2 would jump to the year 2.
    if (field != DateTimeFields::Field::year || full)
        change(typed);
    if (!full) {
        emit typingChanged();
        return index;
    }
    finishTyping();
    return std::min(index + 1, int(m_segments.size()) - 1);
}

int DateTimeFieldModel::typeText(int index, const QString &text)
{
    if (index < 0 || index >= m_segments.size() || m_segments[index].field != DateTimeFields::Field::period)
        return index;
    const std::optional<int> period = DateTimeFields::periodTyped(text, m_languageTag);
    if (!period)
        return index;
    finishTyping();
    change(DateTimeFields::assign(instantFromSeconds(m_value), DateTimeFields::Field::period, *period, true));
    return index;
}

QString DateTimeFieldModel::typedYear() const
{
    const bool typingYear = m_typingIndex >= 0 && m_typingIndex < m_segments.size()
        && m_segments[m_typingIndex].field == DateTimeFields::Field::year;
    return typingYear ? m_typed : QString();
}

// Digits of an unfinished year are dropped here, as they never reached change(); other pieces were
// assigned theirs as they were typed.
void DateTimeFieldModel::finishTyping()
{
    if (m_typingIndex < 0)
        return;
    m_typingIndex = -1;
    m_typed.clear();
    emit typingChanged();
}

QStringList DateTimeFieldModel::samples(DateTimeFields::Field field) const
{
    if (field == DateTimeFields::Field::period)
        return DateTimeFields::periodNames(m_languageTag);
    // Each digit repeated to the piece's length: the widest of them sets the piece's width.
    QStringList digits;
    const int length = field == DateTimeFields::Field::year ? 4 : 2;
    for (char digit = '0'; digit <= '9'; ++digit)
        digits.append(QString(length, QLatin1Char(digit)));
    return digits;
}

bool DateTimeFieldModel::twelveHourClock() const
{
    // A day period among the pieces means the hour is shown, and so typed, as 1 to 12.
    return std::any_of(m_segments.cbegin(), m_segments.cend(), [](const auto &segment) {
        return segment.field == DateTimeFields::Field::period;
    });
}
