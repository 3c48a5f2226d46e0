#include "window/FrameAutosave.h"

#include <QScreen>

namespace {

// Moves and resizes come in bursts while the user drags; write once it settles.
constexpr int settleMilliseconds = 400;

} // namespace

FrameAutosave::FrameAutosave(QWindow &window, QSettings &settings, const QString &key, QObject *parent)
    : QObject(parent), m_window(window), m_settings(settings), m_key(key)
{
    restore();
    m_pending.setSingleShot(true);
    m_pending.setInterval(settleMilliseconds);
    connect(&m_pending, &QTimer::timeout, this, &FrameAutosave::save);
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&m_window, signal, &m_pending, qOverload<>(&QTimer::start));
}

FrameAutosave::~FrameAutosave()
{
    if (m_pending.isActive())
        save();
}

void FrameAutosave::restore()
{
    const QRect saved = m_settings.value(m_key).toRect();
    if (!saved.isValid() || saved.width() < m_window.minimumWidth() || saved.height() < m_window.minimumHeight())
        return;
    // A frame left on a screen that is gone would put the window out of reach.
    for (const QScreen *screen : m_window.screen()->virtualSiblings()) {
        if (screen->availableGeometry().intersects(saved)) {
            m_window.setGeometry(saved);
            return;
        }
    }
}

void FrameAutosave::save()
{
    if (m_window.visibility() == QWindow::Windowed)
        m_settings.setValue(m_key, m_window.geometry());
}
