#pragma once

#include "board/ErrorAlertModel.h"
#include "board/NavigationModel.h"
#include "board/QuickAddModel.h"
#include "board/TaskDragState.h"
#include "board/TaskListModel.h"
#include "board/UndoBannerModel.h"
#include "editor/NoteDraft.h"
#include "editor/TaskEditor.h"
#include "Search/TaskSearch.h"
#include "window/WindowState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class NoteLanguage;
class TodoStore;

// The main window's view-model: the list shown and what acts on its rows, the editor's
// draft, and the window's smaller parts (navigation, quick add, undo banner, error alert),
// each an object of its own. QML lays these out; every decision is here.
class NoteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("NoteView is made at start-up")
    Q_PROPERTY(NavigationModel *navigation READ navigation CONSTANT)
    Q_PROPERTY(QuickAddModel *quickAdd READ quickAdd CONSTANT)
    Q_PROPERTY(UndoBannerModel *undoBanner READ undoBanner CONSTANT)
    Q_PROPERTY(ErrorAlertModel *errorAlert READ errorAlert CONSTANT)
    Q_PROPERTY(bool editorOpen READ editorOpen NOTIFY editorChanged)
    Q_PROPERTY(TaskEditor *taskEditor READ taskEditor NOTIFY editorChanged)
    Q_PROPERTY(QString loadIssue READ loadIssue NOTIFY wordsChanged)
    Q_PROPERTY(TaskListModel *tasks READ tasks CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY listChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY listChanged)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY listChanged)
    Q_PROPERTY(TaskDragState *dragState READ dragState CONSTANT)
    Q_PROPERTY(WindowState *windowState READ windowState CONSTANT)
    // How many tasks "Clear Done…" would delete.
    Q_PROPERTY(int completedCount READ completedCount NOTIFY listChanged)
    // Its question, asked of one task or of several (%@ stands for how many).
    Q_PROPERTY(QString clearDoneQuestionKey READ clearDoneQuestionKey NOTIFY listChanged)

public:
    NoteView(TodoStore &store, WindowState &windowState, NoteLanguage &language,
             Clock clock = currentInstant, QObject *parent = nullptr);

    NavigationModel *navigation() { return &m_navigation; }
    QuickAddModel *quickAdd() { return &m_quickAdd; }
    UndoBannerModel *undoBanner() { return &m_undoBanner; }
    ErrorAlertModel *errorAlert() { return &m_errorAlert; }

    const std::optional<NoteDraft> &editor() const { return m_editor; }
    bool editorOpen() const { return m_editor.has_value(); }
    // The editor's own copy of the draft opened last, made afresh for every draft opened
    // (meaningful while editorOpen); its save request stores it through save().
    TaskEditor *taskEditor() const { return m_taskEditor; }

    QString loadIssue() const;

    TaskListModel *tasks() { return &m_tasks; }
    // On the board the open tasks, in the history every task, whatever the filter.
    int count() const;
    QString emptyKey() const;
    QString emptySymbol() const;
    bool reorderable() const { return m_navigation.onBoard() && m_tasks.rowCount() >= 2; }
    // The drag in progress on the board, shared by every row; a drop moves through the store.
    TaskDragState *dragState() { return &m_dragState; }

    WindowState *windowState() const { return &m_windowState; }
    NoteLanguage &language() const { return m_language; }

    Q_INVOKABLE void toggle(const QString &id);
    Q_INVOKABLE void moveUp(const QString &id);
    Q_INVOKABLE void moveDown(const QString &id);
    Q_INVOKABLE void move(const QString &source, const QString &target, bool after);
    Q_INVOKABLE void edit(const QString &id);
    // Deletes a task; the undo banner offers to put it back.
    Q_INVOKABLE void remove(const QString &id);
    // Deletes the task the editor has open and closes the editor.
    Q_INVOKABLE void removeEdited();
    // Deletes every completed task at once; one undo puts them all back.
    Q_INVOKABLE void clearDone();
    int completedCount() const;
    QString clearDoneQuestionKey() const;
    // Opens the editor on a task from anywhere (a reminder's "Open"), on the tab that holds
    // it; a draft being edited is never replaced.
    void open(const QUuid &id);
    Q_INVOKABLE void openQuickEditor();
    Q_INVOKABLE void cancelEditor();
    void save(const NoteDraft &draft);

public slots:
    // The menu commands "new task", "board" and "history"; ignored while the editor is open.
    void newNote();
    void home();
    void history();
    // Ctrl+F: the history with its search field focused.
    void find();
    // The window came forward (launch, a second launch, a command): on the board with no
    // editor open, the quick field takes the keys.
    void windowShown();

signals:
    void editorChanged();
    void listChanged();
    // The display language changed: texts worded here read anew.
    void wordsChanged();
    // The search field should take the focus.
    void searchRequested();

private:
    void refresh();
    QList<TodoItem> visible() const;
    std::optional<TodoItem> visibleItem(const QString &id) const;
    void setEditor(std::optional<NoteDraft> draft);
    void removeTasks(const QList<QUuid> &ids);

    TodoStore &m_store;
    WindowState &m_windowState;
    NoteLanguage &m_language;
    Clock m_clock;
    ErrorAlertModel m_errorAlert;
    NavigationModel m_navigation;
    QuickAddModel m_quickAdd;
    UndoBannerModel m_undoBanner;
    TaskListModel m_tasks;
    TaskDragState m_dragState;
    std::optional<NoteDraft> m_editor;
    TaskEditor *m_taskEditor = nullptr;
    // A cache of folded texts, so searching stays a const look at the lists.
    mutable TaskSearch m_search;
};
