#pragma once

#include "TodoItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

// Narrows a list of tasks to those matching a search, as the user types. Each task's text is
// folded once and remembered, so a keystroke folds only the search itself; while the list
// is the same one as at the last keystroke, its keys are read straight from a parallel list,
// and a search that only narrows the last one looks at the last one's matches alone.
class TaskSearch {
public:
    // The tasks whose text holds every word of `search`, in their order; all of them for a
    // blank search.
    QList<TodoItem> filter(const QList<TodoItem> &tasks, const QString &search);

private:
    void follow(const QList<TodoItem> &tasks);

    struct Folded {
        QString text;
        QString key;
    };
    QHash<QUuid, Folded> m_keys;
    // The list searched last (sharing its data, so it can't change unseen) and its keys.
    QList<TodoItem> m_source;
    QList<QString> m_sourceKeys;
    // The last search on that list and the positions it matched.
    QStringList m_lastWords;
    QList<qsizetype> m_lastMatches;
};
