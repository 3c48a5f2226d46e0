#pragma once

#include "board/HeldKey.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

// A held Space, Return or Enter acts once where it went down. Its press can hand the keys
// to a text field ("+" to the quick field, Return on a row to the editor, a field's Return
// to the next field); the key's repeats are not typed there.
class HeldKeyFilter : public QObject {
    Q_OBJECT

public:
    explicit HeldKeyFilter(QQuickWindow &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickWindow &m_window;
    HeldKey m_held;
    QPointer<QQuickItem> m_downOn;
};
