/*
 * Ties the store, navigation, quick-add field, undo banner and editor together for the main
 * window. The store's change signal and a new tab, filter or search lead to refresh(), which
 * recomputes the rows through visible() and hands them to m_tasks. Actions on tasks run their
 * store call inside m_errorAlert.attempt() and touch the editor or the banner only once it has
 * succeeded. The editor opens and closes through setEditor(), which also gives the keys back to
 * the quick-add field.
 */
#include "board/NoteView.h"

#include "board/MoveActions.h"
#include "Language/NoteLanguage.h"
#include "TodoStore.h"

namespace {

// QUuid::fromString answers the null id for text it cannot read, so the null id itself counts as
// unreadable too.
std::optional<QUuid> parseId(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace

// Member order matters: m_clock, m_errorAlert and m_navigation must exist before the quick add and
// undo banner that receive them. The clock parameter is already moved from by then, hence m_clock.
NoteView::NoteView(TodoStore &store, WindowState &windowState, NoteLanguage &language, Clock clock,
                   QObject *parent)
    : QObject(parent),
      m_store(store),
      m_windowState(windowState),
      m_language(language),
      m_clock(std::move(clock)),
      m_errorAlert(language),
      m_quickAdd(store, m_errorAlert, language, m_clock),
      m_undoBanner(store, m_errorAlert, m_navigation)
{
    connect(&m_store, &TodoStore::changed, this, &NoteView::refresh);
    // A tab button takes the focus from the quick-add field, whichever tab it names.
    connect(&m_navigation, &NavigationModel::tabChosen, this, [this] { m_quickAdd.setTyping(false); });
    connect(&m_navigation, &NavigationModel::tabChanged, this, [this] {
        refresh();
        // Whether rows can move depends on the tab, not only on the rows.
        emit listChanged();
    });
    connect(&m_navigation, &NavigationModel::filterChanged, this, &NoteView::refresh);
    connect(&m_navigation, &NavigationModel::searchChanged, this, &NoteView::refresh);
    // A refresh that finds the file unreadable, or readable again, changes the load-issue line.
    connect(&m_store, &TodoStore::loadIssueChanged, this, &NoteView::wordsChanged);
    connect(&m_language, &NoteLanguage::changed, this, &NoteView::wordsChanged);
    connect(&m_dragState, &TaskDragState::moveRequested, this,
            [this](const QUuid &source, const QUuid &relativeTo, bool after) {
                m_errorAlert.attempt([&] { m_store.movePending(source, relativeTo, after); });
            });
    // The connections only report later changes, so the first rows are filled in here.
    refresh();
}

// Translated at each read, which is why wordsChanged follows both a new issue and a new language.
QString NoteView::loadIssue() const
{
    const auto &issue = m_store.loadIssue();
    return issue ? tr(NoteLanguage::errorKey(*issue)) : QString();
}

// With 10 tasks, 3 of them completed, the history under the complete filter still counts 10. A
// search that leaves 2 rows there counts 2, because rows are counted after both search and filter.
int NoteView::count() const
{
    if (m_navigation.onBoard())
        return int(m_store.pendingItems().size());
    // While searching, the count is the matches'.
    return int(m_navigation.search().trimmed().isEmpty() ? m_store.items().size() : m_tasks.rowCount());
}

QString NoteView::emptyKey() const
{
    if (!m_navigation.onBoard())
        return QStringLiteral("还没有这样的记录");
    // An empty board means either no task at all or only completed ones, and each has its own
    // text.
    return m_store.items().isEmpty() ? QStringLiteral("记下第一件小事") : QStringLiteral("待办都完成了");
}

QString NoteView::emptySymbol() const
{
    return m_navigation.onBoard() ? QStringLiteral("checkmark.circle") : QStringLiteral("clock.arrow.circlepath");
}

void NoteView::save(const NoteDraft &draft)
{
    const std::optional<Instant> dueAt = draft.deadlineForSaving(m_clock());
    const bool saved = m_errorAlert.attempt([&] {
        if (draft.id())
            m_store.update(*draft.id(), draft.text(), draft.priority(), dueAt);
        else
            m_store.add(draft.text(), draft.priority(), dueAt);
    });
    // After a failure the editor stays open with its draft.
    if (!saved)
        return;
    // A draft without an id was copied from the quick-add field, which must not keep text that is
    // now stored.
    if (!draft.id())
        m_quickAdd.clear();
    setEditor(std::nullopt);
}

void NoteView::toggle(const QString &id)
{
    const std::optional<TodoItem> item = visibleItem(id);
    if (!item)
        return;
    const bool completing = !item->isCompleted();
    if (!m_errorAlert.attempt([&] { m_store.setCompleted(item->id, completing); }))
        return;
    // Only completing a task offers an undo; reopening one withdraws the banner.
    if (completing)
        m_undoBanner.offer(item->id);
    else
        m_undoBanner.withdraw();
}

void NoteView::moveUp(const QString &id)
{
    const std::optional<QUuid> moved = parseId(id);
    const QList<TodoItem> shown = visible();
    // An unreadable id leaves moved empty, which equals no item. The search then ends at cend(), a
    // position that has no neighbours, so *moved is never read while empty. For rows A, B, C,
    // moving C up asks the store to put C before B.
    const auto at = std::find_if(shown.cbegin(), shown.cend(), [&](const TodoItem &item) { return item.id == moved; });
    if (const std::optional<QUuid> above = moveNeighbours(shown, at - shown.cbegin()).above)
        m_errorAlert.attempt([&] { m_store.movePending(*moved, *above, false); });
}

void NoteView::moveDown(const QString &id)
{
    const std::optional<QUuid> moved = parseId(id);
    const QList<TodoItem> shown = visible();
    const auto at = std::find_if(shown.cbegin(), shown.cend(), [&](const TodoItem &item) { return item.id == moved; });
    // As in moveUp(), a row that was not found has no neighbour, so moved holds a value here.
    if (const std::optional<QUuid> below = moveNeighbours(shown, at - shown.cbegin()).below)
        m_errorAlert.attempt([&] { m_store.movePending(*moved, *below, true); });
}

void NoteView::move(const QString &source, const QString &target, bool after)
{
    const std::optional<QUuid> sourceId = parseId(source);
    const std::optional<QUuid> targetId = parseId(target);
    if (sourceId && targetId)
        m_errorAlert.attempt([&] { m_store.movePending(*sourceId, *targetId, after); });
}

void NoteView::edit(const QString &id)
{
    if (const std::optional<TodoItem> item = visibleItem(id))
        setEditor(NoteDraft(*item, m_clock));
}

void NoteView::remove(const QString &id)
{
    // Goes by the id alone: unlike edit() and toggle(), the task need not be among the shown rows.
    if (const std::optional<QUuid> removed = parseId(id))
        removeTasks({*removed});
}

void NoteView::removeEdited()
{
    // A draft without an id is not stored yet, so there is nothing to delete. The id is copied
    // into the list, which stays valid when removeTasks() closes the editor.
    if (m_editor && m_editor->id())
        removeTasks({*m_editor->id()});
}

void NoteView::clearDone()
{
    // The ids are collected first, so the store's list is not changed while it is being walked.
    QList<QUuid> done;
    for (const TodoItem &item : m_store.items()) {
        if (item.isCompleted())
            done.append(item.id);
    }
    // With nothing completed, the banner keeps its present offer.
    if (!done.isEmpty())
        removeTasks(done);
}

int NoteView::completedCount() const
{
    return int(m_store.items().size() - m_store.pendingItems().size());
}

QString NoteView::clearDoneQuestionKey() const
{
    return completedCount() == 1 ? QStringLiteral("删除 1 项已完成的待办？") : QStringLiteral("删除 %@ 项已完成的待办？");
}

void NoteView::removeTasks(const QList<QUuid> &ids)
{
    QList<RemovedTask> removed;
    if (!m_errorAlert.attempt([&] { removed = m_store.remove(ids); }))
        return;
    // An editor left open on a deleted task would later try to update a task that is gone.
    if (m_editor && m_editor->id() && ids.contains(*m_editor->id()))
        setEditor(std::nullopt);
    m_undoBanner.offerDeleted(removed);
}

void NoteView::open(const QUuid &id)
{
    if (m_editor)
        return;
    const auto found = std::find_if(m_store.items().cbegin(), m_store.items().cend(),
                                    [&id](const TodoItem &item) { return item.id == id; });
    if (found == m_store.items().cend())
        return;
    // setTab() also takes the keys from the quick-add field, even if the tab is already the right
    // one.
    m_navigation.setTab(found->isCompleted() ? NavigationModel::Tab::history : NavigationModel::Tab::board);
    setEditor(NoteDraft(*found, m_clock));
}

void NoteView::find()
{
    if (m_editor)
        return;
    m_navigation.setTab(NavigationModel::Tab::history);
    emit searchRequested();
}

void NoteView::openQuickEditor()
{
    // The editor works on a copy: cancelling leaves the quick-add text as it was, and only a
    // successful save clears it.
    setEditor(m_quickAdd.draft());
}

void NoteView::cancelEditor()
{
    setEditor(std::nullopt);
}

void NoteView::newNote()
{
    if (m_editor)
        return;
    m_navigation.setTab(NavigationModel::Tab::board);
    setEditor(m_quickAdd.draft());
}

void NoteView::home()
{
    if (m_editor)
        return;
    m_navigation.setTab(NavigationModel::Tab::board);
    // This must follow setTab(), whose tabChosen signal turns typing off. The switch from off to
    // on also raises typingChanged when the field was already marked as typing.
    m_quickAdd.setTyping(true);
}

void NoteView::windowShown()
{
    if (!m_editor && m_navigation.onBoard())
        m_quickAdd.setTyping(true);
}

void NoteView::history()
{
    if (!m_editor)
        m_navigation.setTab(NavigationModel::Tab::history);
}

void NoteView::refresh()
{
    // The old values are read before setItems(), since reorderable(), and count() during a search,
    // depend on the rows in m_tasks.
    const int countBefore = count();
    const QString emptyBefore = emptyKey();
    const bool reorderableBefore = reorderable();
    const int rowsBefore = m_tasks.rowCount();
    m_tasks.setItems(visible());
    if (count() != countBefore || emptyKey() != emptyBefore || reorderable() != reorderableBefore
        || m_tasks.rowCount() != rowsBefore)
        emit listChanged();
}

QList<TodoItem> NoteView::visible() const
{
    if (m_navigation.onBoard())
        return m_store.pendingItems();
    // The store's own list goes to the search, which remembers its folded texts while the
    // list is unchanged: a keystroke folds only the search text.
    const QList<TodoItem> found = m_navigation.search().trimmed().isEmpty()
        ? m_store.items()
        : m_search.filter(m_store.items(), m_navigation.search());
    if (m_navigation.filter() == NavigationModel::Filter::all)
        return found;
    QList<TodoItem> kept;
    for (const TodoItem &item : found) {
        // The filter is pending or complete here, so one comparison serves both: under pending the
        // right side is false and open tasks are kept.
        if (item.isCompleted() == (m_navigation.filter() == NavigationModel::Filter::complete))
            kept.append(item);
    }
    return kept;
}

// Answers a copy, so callers can go on using the item after a store change has replaced the rows.
std::optional<TodoItem> NoteView::visibleItem(const QString &id) const
{
    const QUuid wanted = QUuid::fromString(id);
    for (const TodoItem &item : m_tasks.items()) {
        if (item.id == wanted)
            return item;
    }
    return std::nullopt;
}

void NoteView::setEditor(std::optional<NoteDraft> draft)
{
    const bool wasOpen = m_editor.has_value();
    m_editor = std::move(draft);
    // The last editor stays until another draft opens, so the closing editor view never
    // sees it vanish under its bindings.
    if (m_editor) {
        // Deferred, because QML bindings may still read the old editor until editorChanged has
        // been handled.
        if (m_taskEditor)
            m_taskEditor->deleteLater();
        m_taskEditor = new TaskEditor(*m_editor, this);
        // Each connection captures its own editor, so a save request stores that editor's draft,
        // whatever m_taskEditor points to later.
        connect(m_taskEditor, &TaskEditor::saveRequested, this, [this, editor = m_taskEditor] {
            save(editor->draft());
        });
    }
    // Back on the board the quick field takes the keys again.
    if (wasOpen && !m_editor && m_navigation.onBoard())
        m_quickAdd.setTyping(true);
    // Closing an editor that is already closed signals nothing.
    if (wasOpen || m_editor)
        emit editorChanged();
}
