#include "window/HeldKeyFilter.h"

#include <QKeyEvent>

namespace {

// The keys that press a control and also type into a field.
bool presses(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool takesTyping(const QQuickItem *item)
{
    return item && item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod);
}

} // namespace

HeldKeyFilter::HeldKeyFilter(QQuickWindow &window)
    : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

bool HeldKeyFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease) {
        m_held.release(key->key(), key->isAutoRepeat());
        return false;
    }
    // Every key counts, so another key pressed in between ends a hold.
    QQuickItem *focused = m_window.activeFocusItem();
    if (!m_held.repeats(key->key(), key->isAutoRepeat())) {
        m_downOn = focused;
        return false;
    }
    return presses(key->key()) && focused != m_downOn && takesTyping(focused);
}
