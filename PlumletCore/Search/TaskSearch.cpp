#include "Search/TaskSearch.h"

#include "Search/SearchKey.h"

QList<TodoItem> TaskSearch::filter(const QList<TodoItem> &tasks, const QString &search)
{
    const QStringList words = SearchKey::words(search);
    if (words.isEmpty())
        return tasks;
    follow(tasks);
    // Typing on at the end of a search can only drop tasks: look at the last matches alone.
    const bool narrowing = !m_lastWords.isEmpty() && SearchKey::narrows(words, m_lastWords);
    QList<qsizetype> matched;
    const auto consider = [&](qsizetype i) {
        if (SearchKey::matches(m_sourceKeys[i], words))
            matched.append(i);
    };
    if (narrowing) {
        for (const qsizetype i : std::as_const(m_lastMatches))
            consider(i);
    } else {
        for (qsizetype i = 0; i < tasks.size(); ++i)
            consider(i);
    }
    QList<TodoItem> found;
    found.reserve(matched.size());
    for (const qsizetype i : std::as_const(matched))
        found.append(tasks[i]);
    m_lastWords = words;
    m_lastMatches = std::move(matched);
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
    m_lastWords.clear();
    m_lastMatches.clear();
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
