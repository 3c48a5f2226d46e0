#pragma once

#include "editor/NoteDraft.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ErrorAlertModel;
class NoteLanguage;
class TodoStore;

// The quick-add field: its draft, the deadline recognised in it, and adding it to the board.
class QuickAddModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to NoteView")
    Q_PROPERTY(QString text READ text NOTIFY draftChanged)
    Q_PROPERTY(bool hasDeadline READ hasDeadline NOTIFY draftChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY draftChanged)
    Q_PROPERTY(bool typing READ typing WRITE setTyping NOTIFY typingChanged)

public:
    QuickAddModel(TodoStore &store, ErrorAlertModel &alert, NoteLanguage &language, Clock clock,
                  QObject *parent = nullptr);

    const NoteDraft &draft() const { return m_draft; }
    QString text() const { return m_draft.text(); }
    bool hasDeadline() const { return m_draft.hasDeadline(); }
    QString hint() const;
    Q_INVOKABLE void setText(const QString &text);
    // Stores the draft as a new task and starts a blank one; blank text only keeps the focus.
    Q_INVOKABLE void add();
    // A blank draft, once the editor has saved this one.
    void clear();

    bool typing() const { return m_typing; }
    void setTyping(bool typing);

signals:
    void draftChanged();
    void typingChanged();

private:
    TodoStore &m_store;
    ErrorAlertModel &m_alert;
    NoteLanguage &m_language;
    Clock m_clock;
    NoteDraft m_draft;
    // The board on screen with no editor gives the quick field the keys, so a user can type
    // right after launch.
    bool m_typing = true;
};
