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
    const bool again = continues(key) || autoRepeat;
    m_key = key;
    m_letGo.stop();
    return again;
}

bool HeldKey::continues(int key)
{
    if (m_key == 0 || key != m_key)
        return false;
    m_letGo.stop();
    return true;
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
