#pragma once

#include "editor/NoteDraft.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The editor's own copy of a draft. Every control writes through here: the text through
// the draft's setText (so a recognised deadline follows it), the switch and the date by
// hand (which ends recognition for this draft for good).
class TaskEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The board opens the editor")
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QString titleKey READ titleKey CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(Todo::Priority priority READ priority WRITE setPriority NOTIFY changed)
    Q_PROPERTY(QVariantList priorities READ priorities CONSTANT)
    Q_PROPERTY(bool hasDeadline READ hasDeadline WRITE setHasDeadline NOTIFY changed)
    Q_PROPERTY(double deadline READ deadline WRITE setDeadline NOTIFY changed)
    Q_PROPERTY(bool showsDetectedNote READ showsDetectedNote NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool showsDates READ showsDates CONSTANT)
    Q_PROPERTY(double created READ created CONSTANT)
    Q_PROPERTY(bool isCompleted READ isCompleted CONSTANT)
    Q_PROPERTY(double completed READ completed CONSTANT)

public:
    explicit TaskEditor(NoteDraft draft, QObject *parent = nullptr);

    const NoteDraft &draft() const { return m_draft; }

    bool isNew() const { return !m_draft.id().has_value(); }
    QString titleKey() const;
    QString text() const { return m_draft.text(); }
    Q_INVOKABLE void setText(const QString &text);
    TodoPriority priority() const { return m_draft.priority(); }
    void setPriority(TodoPriority priority);
    // The choices in order, low to high: {priority, name, key}, with its raw name and the
    // catalogue key of its name.
    static QVariantList priorities();
    bool hasDeadline() const { return m_draft.hasDeadline(); }
    void setHasDeadline(bool hasDeadline);
    double deadline() const { return secondsSince1970(m_draft.deadline()); }
    void setDeadline(double seconds);
    bool showsDetectedNote() const { return m_draft.hasDeadline() && m_draft.infersDeadline(); }
    // Blank text, line breaks included, cannot be saved.
    bool canSave() const { return !m_draft.text().trimmed().isEmpty(); }
    bool showsDates() const { return m_draft.created().has_value(); }
    double created() const;
    bool isCompleted() const { return m_draft.completed().has_value(); }
    double completed() const;

    // Save (Ctrl+S or the button) does nothing while the text is blank.
    Q_INVOKABLE void save();

signals:
    void changed();
    void saveRequested();

private:
    NoteDraft m_draft;
};
