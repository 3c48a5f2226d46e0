/*
 * Holds the palette's light and dark values and picks one by the `dark` flag. resolve() covers the
 * named members and tint() the priorities, borrowing coral for high. Both are pure lookups; the
 * object itself only passes on the appearance's change signal.
 */
#include "look/NoteColor.h"

namespace {

// Splits a 0xRRGGBB value: 0x182F3C becomes red 24, green 47, blue 60, fully opaque.
QColor rgb(quint32 value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QColor adaptive(quint32 light, quint32 dark, bool isDark)
{
    return rgb(isDark ? dark : light);
}

} // namespace

QColor NoteColor::resolve(Member member, bool dark)
{
    switch (member) {
    case Member::ink:
        return adaptive(0x182F3C, 0xF2F9FF, dark);
    case Member::secondary:
        return adaptive(0x405666, 0xC5D6E1, dark);
    // Ink at 12% opacity, so a change to ink changes the lines too.
    case Member::line: {
        QColor line = resolve(Member::ink, dark);
        line.setAlphaF(0.12f);
        return line;
    }
    case Member::accent:
        return adaptive(0x226680, 0xA8DFEC, dark);
    case Member::action:
        return adaptive(0x295F73, 0xB3E3F0, dark);
    case Member::actionText:
        return adaptive(0xFFFFFF, 0x112D38, dark);
    case Member::surface:
        return adaptive(0xF2F8FB, 0x222F39, dark);
    case Member::veil:
        return adaptive(0xF3FAFF, 0x17252E, dark);
    case Member::coral:
        return adaptive(0x9A402C, 0xFFB09E, dark);
    }
    // Reached only by a value outside the enum, which gets ink's colours.
    return adaptive(0x182F3C, 0xF2F9FF, dark);
}

QColor NoteColor::tint(TodoPriority priority, bool dark)
{
    switch (priority) {
    case TodoPriority::low:
        return adaptive(0x326856, 0xABDAC4, dark);
    case TodoPriority::normal:
        return adaptive(0x745A23, 0xF1D498, dark);
    case TodoPriority::high:
        return resolve(Member::coral, dark);
    }
    return adaptive(0x745A23, 0xF1D498, dark);
}

NoteColor::NoteColor(QObject *parent) : QObject(parent)
{
    connect(&m_appearance, &Appearance::darkChanged, this, &NoteColor::changed);
}

QColor NoteColor::faded(const QColor &color, qreal opacity)
{
    QColor result = color;
    // Multiplies the alpha the colour already has: `line`, at 0.12, faded by 0.5 ends at 0.06.
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}
