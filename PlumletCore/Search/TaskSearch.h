#pragma once

#include "TodoItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

// Narrows a list of tasks to those matching a search, as the user types. Each task's text is
// folded once and remembered, so a keystroke folds only the search itself.
class TaskSearch {
public:
    // The tasks whose text holds every word of `search`, in their order; all of them for a
    // blank search.
    QList<TodoItem> filter(const QList<TodoItem> &tasks, const QString &search);

private:
    const QString &keyOf(const TodoItem &task);

    struct Folded {
        QString text;
        QString key;
    };
    QHash<QUuid, Folded> m_keys;
};
