#include "Search/TaskSearch.h"

#include "Search/SearchKey.h"

QList<TodoItem> TaskSearch::filter(const QList<TodoItem> &tasks, const QString &search)
{
    const QStringList words = SearchKey::words(search);
    if (words.isEmpty())
        return tasks;
    follow(tasks);
    QList<TodoItem> found;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (SearchKey::matches(m_sourceKeys[i], words))
            found.append(tasks[i]);
    }
    return found;
}

void TaskSearch::follow(const QList<TodoItem> &tasks)
{
    // Lists share their data only while neither was changed: the same data is the same list.
    if (tasks.constData() == m_source.constData() && tasks.size() == m_source.size())
        return;
    // Tasks deleted since are forgotten now and then, not on every change.
    if (m_keys.size() > 2 * tasks.size() + 64)
        m_keys.clear();
    m_source = tasks;
    m_sourceKeys.clear();
    m_sourceKeys.reserve(tasks.size());
    for (const TodoItem &task : tasks) {
        Folded &folded = m_keys[task.id];
        if (folded.key.isNull() || folded.text != task.text) {
            folded.text = task.text;
            folded.key = SearchKey::of(task.text);
        }
        m_sourceKeys.append(folded.key);
    }
}
