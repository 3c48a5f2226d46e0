#include "board/HeldKey.h"

using namespace std::chrono_literals;

HeldKey::HeldKey(QObject *parent)
    : QObject(parent)
{
    // Long enough for a release and the press paired with it, short enough that a key
    // pressed again on purpose is a new press.
    m_letGo.setInterval(150ms);
    m_letGo.setSingleShot(true);
    connect(&m_letGo, &QTimer::timeout, this, &HeldKey::forget);
}

bool HeldKey::repeats(int key, bool autoRepeat)
{
    const bool again = autoRepeat || key == m_key;
    m_key = key;
    m_letGo.stop();
    return again;
}

void HeldKey::release(int key, bool autoRepeat)
{
    if (key == m_key && !autoRepeat)
        m_letGo.start();
}

void HeldKey::forget()
{
    m_key = 0;
    m_letGo.stop();
}
