#pragma once

#include <QQuickItem>
#include <QString>

// The item of the real window with this object name, looked for down the visual tree (rows
// made by a list are its children there, not in the object tree).
inline QQuickItem *findItem(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}
