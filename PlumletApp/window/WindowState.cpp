/*
 * Reads pin and transparency from the settings once, then keeps members, settings and listeners in
 * step. A change is stored before its signal goes out, and the pin state reaches the window
 * through applyLevel.
 */
#include "window/WindowState.h"

#include "platform/WindowLevel.h"

#include <cmath>

namespace {

const QString pinnedKey = QStringLiteral("pinned");
const QString transparencyKey = QStringLiteral("backgroundTransparency");

// Text that is no number, NaN and negative values give 0; 1.7 gives 1.
double clampedTransparency(const QVariant &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || std::isnan(value) || value < 0)
        return 0;
    return value > 1 ? 1 : value;
}

} // namespace

WindowState::WindowState(QSettings &defaults, QObject *parent)
    : QObject(parent),
      m_defaults(defaults),
      m_pinned(defaults.value(pinnedKey, true).toBool()),
      m_backgroundTransparency(clampedTransparency(defaults.value(transparencyKey, 0.3)))
{
}

void WindowState::setPinned(bool pinned)
{
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    m_defaults.setValue(pinnedKey, pinned);
    applyLevel();
    emit pinnedChanged();
}

void WindowState::setBackgroundTransparency(double transparency)
{
    if (transparency == m_backgroundTransparency)
        return;
    m_backgroundTransparency = transparency;
    m_defaults.setValue(transparencyKey, transparency);
    emit backgroundTransparencyChanged();
}

void WindowState::attachWindow(QWindow *window)
{
    m_window = window;
    applyLevel();
}

void WindowState::applyLevel()
{
    // The QPointer is null before attachWindow and after the window is destroyed; a pin change is
    // then only stored.
    if (m_window)
        WindowLevel::apply(*m_window, m_pinned);
}
