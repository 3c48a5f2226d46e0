/*
 * Keeps one dark flag in step with the application palette: the constructor and each palette
 * change caught by the event filter run update(), which signals only when the flag flips.
 */
#include "Appearance.h"

#include <QEvent>
#include <QGuiApplication>

namespace {

// Any value but exactly "dark" or "light", unset included, leaves the choice to the palette.
std::optional<bool> forcedDark()
{
    const QByteArray forced = qgetenv("PLUMLET_APPEARANCE");
    if (forced == "dark")
        return true;
    if (forced == "light")
        return false;
    return std::nullopt;
}

} // namespace

Appearance::Appearance(QObject *parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
    update();
}

bool Appearance::isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void Appearance::update()
{
    const bool dark = forcedDark().value_or(isDark(QGuiApplication::palette()));
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}
