#pragma once

#include "editor/NoteDraft.h"
#include "board/TaskDragState.h"
#include "editor/TaskEditor.h"
#include "board/TaskListModel.h"
#include "window/WindowState.h"
#include "language/Wording.h"

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

class NoteLanguage;
class TodoStore;

// The main window's view-model: which list is shown, the quick-add draft, the editor's
// draft, the undo banner and the error alert. QML lays these out; every decision is here.
class NoteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NoteView is made at start-up")
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(Filter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool onBoard READ onBoard NOTIFY tabChanged)
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(QVariantList filters READ filters CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY tabChanged)
    Q_PROPERTY(QString quickText READ quickText NOTIFY quickDraftChanged)
    Q_PROPERTY(bool quickHasDeadline READ quickHasDeadline NOTIFY quickDraftChanged)
    Q_PROPERTY(QString quickHint READ quickHint NOTIFY quickDraftChanged)
    Q_PROPERTY(bool typing READ typing WRITE setTyping NOTIFY typingChanged)
    Q_PROPERTY(bool editorOpen READ editorOpen NOTIFY editorChanged)
    Q_PROPERTY(TaskEditor *taskEditor READ taskEditor NOTIFY editorChanged)
    Q_PROPERTY(QString lastCompleted READ lastCompletedText NOTIFY lastCompletedChanged)
    Q_PROPERTY(bool showsUndoBanner READ showsUndoBanner NOTIFY lastCompletedChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString loadIssue READ loadIssue NOTIFY wordsChanged)
    Q_PROPERTY(TaskListModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY listChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY tabChanged)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY listChanged)
    Q_PROPERTY(TaskDragState *dragState READ dragState CONSTANT)
    Q_PROPERTY(Wording *words READ words NOTIFY wordsChanged)
    Q_PROPERTY(WindowState *windowState READ windowState CONSTANT)

public:
    enum class Tab { board, history };
    Q_ENUM(Tab)
    enum class Filter { all, pending, complete };
    Q_ENUM(Filter)

    static QString rawValue(Tab tab);
    static QString rawValue(Filter filter);

    NoteView(TodoStore &store, WindowState &windowState, NoteLanguage &language,
             Clock clock = currentInstant, QObject *parent = nullptr);

    Tab tab() const { return m_tab; }
    bool onBoard() const { return m_tab == Tab::board; }
    // The tab buttons: the quick-add field gives up the focus, then the tab switches.
    void setTab(Tab tab);
    Filter filter() const { return m_filter; }
    void setFilter(Filter filter);
    QVariantList tabs() const;
    QVariantList filters() const;
    QString titleKey() const;

    const NoteDraft &quickDraft() const { return m_quickDraft; }
    QString quickText() const { return m_quickDraft.text(); }
    bool quickHasDeadline() const { return m_quickDraft.hasDeadline(); }
    QString quickHint() const;
    Q_INVOKABLE void setQuickText(const QString &text);

    bool typing() const { return m_typing; }
    void setTyping(bool typing);

    const std::optional<NoteDraft> &editor() const { return m_editor; }
    bool editorOpen() const { return m_editor.has_value(); }
    // The editor's own copy of the draft opened last, made afresh for every draft opened
    // (meaningful while editorOpen); its save request stores it through save().
    TaskEditor *taskEditor() const { return m_taskEditor; }

    std::optional<QUuid> lastCompleted() const { return m_lastCompleted; }
    QString lastCompletedText() const;
    bool showsUndoBanner() const { return m_tab == Tab::board && m_lastCompleted.has_value(); }

    QString error() const { return m_error; }
    QString loadIssue() const;

    TaskListModel *tasks() { return &m_tasks; }
    // On the board the open tasks, in the history every task, whatever the filter.
    int count() const;
    QString emptyKey() const;
    QString emptySymbol() const;
    bool reorderable() const { return m_tab == Tab::board && m_tasks.rowCount() >= 2; }
    // The drag in progress on the board, shared by every row; a drop moves through the store.
    TaskDragState *dragState() { return &m_dragState; }

    Wording *words() { return &m_words; }
    WindowState *windowState() const { return &m_windowState; }

    // Whether a deadline is close enough to be shown as a warning.
    Q_INVOKABLE static bool dueSoon(double dueSeconds, double nowSeconds);

    Q_INVOKABLE void addQuick();
    Q_INVOKABLE void toggle(const QString &id);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void moveUp(const QString &id);
    Q_INVOKABLE void moveDown(const QString &id);
    Q_INVOKABLE void move(const QString &source, const QString &target, bool after);
    Q_INVOKABLE void edit(const QString &id);
    Q_INVOKABLE void openQuickEditor();
    Q_INVOKABLE void cancelEditor();
    Q_INVOKABLE void dismissError();
    void save(const NoteDraft &draft);

    void setUndoDelay(std::chrono::milliseconds delay) { m_undoTimer.setInterval(delay); }

public slots:
    // The menu commands "new task", "board" and "history"; ignored while the editor is open.
    void newNote();
    void home();
    void history();
    // The window came forward (launch, a second launch, a command): on the board with no
    // editor open, the quick field takes the keys.
    void windowShown();

signals:
    void tabChanged();
    void filterChanged();
    void quickDraftChanged();
    void typingChanged();
    void editorChanged();
    void lastCompletedChanged();
    void errorChanged();
    void listChanged();
    void wordsChanged();

private:
    void refresh();
    QList<TodoItem> visible() const;
    std::optional<TodoItem> visibleItem(const QString &id) const;
    void setQuickDraft(NoteDraft draft);
    void setLastCompleted(std::optional<QUuid> id);
    void setEditor(std::optional<NoteDraft> draft);
    void report(const std::exception &error);
    template<typename Operation>
    bool attempt(Operation operation);

    TodoStore &m_store;
    WindowState &m_windowState;
    NoteLanguage &m_language;
    Clock m_clock;
    Wording m_words;
    TaskListModel m_tasks;
    TaskDragState m_dragState;
    Tab m_tab = Tab::board;
    Filter m_filter = Filter::all;
    NoteDraft m_quickDraft;
    std::optional<NoteDraft> m_editor;
    TaskEditor *m_taskEditor = nullptr;
    std::optional<QUuid> m_lastCompleted;
    QTimer m_undoTimer;
    QString m_error;
    // The board on screen with no editor gives the quick field the keys, so a user can type
    // right after launch.
    bool m_typing = true;
};
