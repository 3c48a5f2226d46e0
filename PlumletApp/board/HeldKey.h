#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A held key acts once: Delete would take row after row while undo brings back only the
// last, Space on a button would type into the field the button hands the keys to. X11
// often reports a held key's repeats as a release and a press of their own, delivered
// together: a release counts only once no press has followed it for a moment.
class HeldKey : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HeldKey(QObject *parent = nullptr);

    // Whether this press repeats a held key; from here on its key counts as held.
    Q_INVOKABLE bool repeats(int key, bool autoRepeat);
    Q_INVOKABLE void release(int key, bool autoRepeat);
    // A key let go while the keys were elsewhere is held no longer.
    Q_INVOKABLE void forget();

private:
    int m_key = 0;
    QTimer m_letGo;
};
