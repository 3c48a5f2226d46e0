#include "Search/TaskSearch.h"

#include "Search/SearchKey.h"

QList<TodoItem> TaskSearch::filter(const QList<TodoItem> &tasks, const QString &search)
{
    const QStringList words = SearchKey::words(search);
    if (words.isEmpty())
        return tasks;
    // Tasks deleted since are forgotten now and then, not on every keystroke.
    if (m_keys.size() > 2 * tasks.size() + 64)
        m_keys.clear();
    QList<TodoItem> found;
    for (const TodoItem &task : tasks) {
        if (SearchKey::matches(keyOf(task), words))
            found.append(task);
    }
    return found;
}

const QString &TaskSearch::keyOf(const TodoItem &task)
{
    Folded &folded = m_keys[task.id];
    if (folded.key.isNull() || folded.text != task.text) {
        folded.text = task.text;
        folded.key = SearchKey::of(task.text);
    }
    return folded.key;
}
