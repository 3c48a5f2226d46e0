#include "board/NoteView.h"

#include "board/MoveActions.h"
#include "Language/NoteLanguage.h"
#include "Uuid.h"
#include "TodoStore.h"

namespace {

constexpr std::chrono::seconds undoDelay{8};
constexpr double secondsPerDay = 86400;

std::optional<QUuid> parseId(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace

QString NoteView::rawValue(Tab tab)
{
    return tab == Tab::board ? QStringLiteral("便签") : QStringLiteral("历史");
}

QString NoteView::rawValue(Filter filter)
{
    switch (filter) {
    case Filter::all:
        return QStringLiteral("全部");
    case Filter::pending:
        return QStringLiteral("待办");
    case Filter::complete:
        return QStringLiteral("已完成");
    }
    return QStringLiteral("全部");
}

NoteView::NoteView(TodoStore &store, WindowState &windowState, NoteLanguage &language, Clock clock,
                   QObject *parent)
    : QObject(parent),
      m_store(store),
      m_windowState(windowState),
      m_language(language),
      m_clock(std::move(clock)),
      m_words(language),
      m_quickDraft(m_clock)
{
    m_undoTimer.setSingleShot(true);
    m_undoTimer.setInterval(undoDelay);
    connect(&m_undoTimer, &QTimer::timeout, this, [this] { setLastCompleted(std::nullopt); });
    // The store announces a change before it makes it; read the lists once it is done.
    connect(&m_store, &TodoStore::willChange, this, &NoteView::refresh, Qt::QueuedConnection);
    connect(&m_words, &Wording::changed, this, [this] {
        emit wordsChanged();
        emit quickDraftChanged();
    });
    connect(&m_dragState, &TaskDragState::moveRequested, this,
            [this](const QUuid &source, const QUuid &relativeTo, bool after) {
                attempt([&] { m_store.movePending(source, relativeTo, after); });
            });
    refresh();
}

void NoteView::setTab(Tab tab)
{
    setTyping(false);
    if (tab == m_tab)
        return;
    m_tab = tab;
    refresh();
    // Whether rows can move depends on the tab, not only on the rows.
    emit listChanged();
    emit tabChanged();
    emit lastCompletedChanged();
}

void NoteView::setFilter(Filter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
    emit filterChanged();
}

QVariantList NoteView::tabs() const
{
    return {QVariantMap{{"value", QVariant::fromValue(Tab::board)}, {"key", rawValue(Tab::board)},
                        {"symbol", QStringLiteral("checklist")}},
            QVariantMap{{"value", QVariant::fromValue(Tab::history)}, {"key", rawValue(Tab::history)},
                        {"symbol", QStringLiteral("clock.arrow.circlepath")}}};
}

QVariantList NoteView::filters() const
{
    QVariantList filters;
    for (Filter filter : {Filter::all, Filter::pending, Filter::complete})
        filters.append(QVariantMap{{"value", QVariant::fromValue(filter)}, {"key", rawValue(filter)}});
    return filters;
}

QString NoteView::titleKey() const
{
    return m_tab == Tab::board ? QStringLiteral("待办事项") : QStringLiteral("历史记录");
}

QString NoteView::quickHint() const
{
    if (!m_quickDraft.hasDeadline())
        return QString();
    return m_language.format(QStringLiteral("识别到截止时间：%@"),
                             m_language.date(m_quickDraft.deadline(), true));
}

void NoteView::setQuickText(const QString &text)
{
    if (text == m_quickDraft.text())
        return;
    m_quickDraft.setText(text);
    emit quickDraftChanged();
}

void NoteView::setTyping(bool typing)
{
    if (typing == m_typing)
        return;
    m_typing = typing;
    emit typingChanged();
}

QString NoteView::lastCompletedText() const
{
    return m_lastCompleted ? QString::fromLatin1(Uuid::canonicalText(*m_lastCompleted)) : QString();
}

QString NoteView::loadIssue() const
{
    const auto &issue = m_store.loadIssue();
    return issue ? m_language.error(*issue) : QString();
}

int NoteView::count() const
{
    return int(m_tab == Tab::board ? m_store.pendingItems().size() : m_store.items().size());
}

QString NoteView::emptyKey() const
{
    if (m_tab == Tab::history)
        return QStringLiteral("还没有这样的记录");
    return m_store.items().isEmpty() ? QStringLiteral("记下第一件小事") : QStringLiteral("待办都完成了");
}

QString NoteView::emptySymbol() const
{
    return m_tab == Tab::history ? QStringLiteral("clock.arrow.circlepath") : QStringLiteral("checkmark.circle");
}

bool NoteView::dueSoon(double dueSeconds, double nowSeconds)
{
    return dueSeconds - nowSeconds < secondsPerDay;
}

template<typename Operation>
bool NoteView::attempt(Operation operation)
{
    try {
        operation();
    } catch (const std::exception &error) {
        report(error);
        return false;
    }
    refresh();
    return true;
}

void NoteView::addQuick()
{
    if (m_quickDraft.text().trimmed().isEmpty()) {
        setTyping(true);
        return;
    }
    const std::optional<Instant> dueAt = m_quickDraft.deadlineForSaving(m_clock());
    const bool added = attempt([&] { m_store.add(m_quickDraft.text(), TodoPriority::normal, dueAt); });
    if (!added)
        return;
    setQuickDraft(NoteDraft(m_clock));
    setTyping(true);
}

void NoteView::save(const NoteDraft &draft)
{
    const std::optional<Instant> dueAt = draft.deadlineForSaving(m_clock());
    const bool saved = attempt([&] {
        if (draft.id())
            m_store.update(*draft.id(), draft.text(), draft.priority(), dueAt);
        else
            m_store.add(draft.text(), draft.priority(), dueAt);
    });
    if (!saved)
        return;
    if (!draft.id())
        setQuickDraft(NoteDraft(m_clock));
    setEditor(std::nullopt);
}

void NoteView::toggle(const QString &id)
{
    const std::optional<TodoItem> item = visibleItem(id);
    if (!item)
        return;
    const bool completing = !item->isCompleted();
    if (!attempt([&] { m_store.setCompleted(item->id, completing); }))
        return;
    m_undoTimer.stop();
    if (completing) {
        setLastCompleted(item->id);
        m_undoTimer.start();
    } else {
        setLastCompleted(std::nullopt);
    }
}

void NoteView::undo()
{
    if (!m_lastCompleted)
        return;
    const QUuid id = *m_lastCompleted;
    if (attempt([&] { m_store.setCompleted(id, false); }))
        setLastCompleted(std::nullopt);
}

void NoteView::moveUp(const QString &id)
{
    const std::optional<QUuid> moved = parseId(id);
    const QList<TodoItem> shown = visible();
    const auto at = std::find_if(shown.cbegin(), shown.cend(), [&](const TodoItem &item) { return item.id == moved; });
    if (const std::optional<QUuid> above = moveNeighbours(shown, at - shown.cbegin()).above)
        attempt([&] { m_store.movePending(*moved, *above, false); });
}

void NoteView::moveDown(const QString &id)
{
    const std::optional<QUuid> moved = parseId(id);
    const QList<TodoItem> shown = visible();
    const auto at = std::find_if(shown.cbegin(), shown.cend(), [&](const TodoItem &item) { return item.id == moved; });
    if (const std::optional<QUuid> below = moveNeighbours(shown, at - shown.cbegin()).below)
        attempt([&] { m_store.movePending(*moved, *below, true); });
}

void NoteView::move(const QString &source, const QString &target, bool after)
{
    const std::optional<QUuid> sourceId = parseId(source);
    const std::optional<QUuid> targetId = parseId(target);
    if (sourceId && targetId)
        attempt([&] { m_store.movePending(*sourceId, *targetId, after); });
}

void NoteView::edit(const QString &id)
{
    if (const std::optional<TodoItem> item = visibleItem(id))
        setEditor(NoteDraft(*item, m_clock));
}

void NoteView::openQuickEditor()
{
    setEditor(m_quickDraft);
}

void NoteView::cancelEditor()
{
    setEditor(std::nullopt);
}

void NoteView::dismissError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit errorChanged();
}

void NoteView::newNote()
{
    if (m_editor)
        return;
    setTab(Tab::board);
    setEditor(m_quickDraft);
}

void NoteView::home()
{
    if (m_editor)
        return;
    setTab(Tab::board);
    setTyping(true);
}

void NoteView::windowShown()
{
    if (!m_editor && m_tab == Tab::board)
        setTyping(true);
}

void NoteView::history()
{
    if (!m_editor)
        setTab(Tab::history);
}

void NoteView::refresh()
{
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
    if (m_tab == Tab::board)
        return m_store.pendingItems();
    if (m_filter == Filter::all)
        return m_store.items();
    QList<TodoItem> kept;
    for (const TodoItem &item : m_store.items()) {
        if (item.isCompleted() == (m_filter == Filter::complete))
            kept.append(item);
    }
    return kept;
}

std::optional<TodoItem> NoteView::visibleItem(const QString &id) const
{
    const QUuid wanted = QUuid::fromString(id);
    for (const TodoItem &item : m_tasks.items()) {
        if (item.id == wanted)
            return item;
    }
    return std::nullopt;
}

void NoteView::setQuickDraft(NoteDraft draft)
{
    m_quickDraft = std::move(draft);
    emit quickDraftChanged();
}

void NoteView::setLastCompleted(std::optional<QUuid> id)
{
    if (id == m_lastCompleted)
        return;
    m_lastCompleted = id;
    emit lastCompletedChanged();
}

void NoteView::setEditor(std::optional<NoteDraft> draft)
{
    const bool wasOpen = m_editor.has_value();
    m_editor = std::move(draft);
    // The last editor stays until another draft opens, so the closing editor view never
    // sees it vanish under its bindings.
    if (m_editor) {
        if (m_taskEditor)
            m_taskEditor->deleteLater();
        m_taskEditor = new TaskEditor(*m_editor, this);
        connect(m_taskEditor, &TaskEditor::saveRequested, this, [this, editor = m_taskEditor] {
            save(editor->draft());
        });
    }
    // Back on the board the quick field takes the keys again.
    if (wasOpen && !m_editor && m_tab == Tab::board)
        setTyping(true);
    if (wasOpen || m_editor)
        emit editorChanged();
}

void NoteView::report(const std::exception &error)
{
    m_error = m_language.error(error);
    emit errorChanged();
}
