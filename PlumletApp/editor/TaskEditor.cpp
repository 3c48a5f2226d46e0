/*
 * Sits between the QML editor and its NoteDraft: setters pass each edit to the draft and emit
 * `changed`, on which the views read the values back. Saving only emits a request; storing the
 * draft is left to whoever listens.
 */
#include "editor/TaskEditor.h"

#include "board/Task.h"

#include <QVariantMap>

TaskEditor::TaskEditor(NoteDraft draft, QObject *parent) : QObject(parent), m_draft(std::move(draft)) {}

QString TaskEditor::titleKey() const
{
    return isNew() ? QStringLiteral("新建待办") : QStringLiteral("待办详情");
}

void TaskEditor::setText(const QString &text)
{
    if (text == m_draft.text())
        return;
    m_draft.setText(text);
    emit changed();
}

void TaskEditor::setPriority(TodoPriority priority)
{
    if (priority == m_draft.priority())
        return;
    m_draft.setPriority(priority);
    emit changed();
}

QVariantList TaskEditor::priorities()
{
    QVariantList list;
    for (TodoPriority priority : Priority::allCases) {
        list.append(QVariantMap{{QStringLiteral("priority"), QVariant::fromValue(priority)},
                                {QStringLiteral("name"), Priority::rawValue(priority)},
                                {QStringLiteral("key"), Task::priorityKey(priority)}});
    }
    return list;
}

void TaskEditor::setHasDeadline(bool hasDeadline)
{
    // No check for an equal value here: switching on a deadline that was recognised still ends
    // inference, and showsDetectedNote turns false, so `changed` has to go out.
    m_draft.setHasDeadlineByHand(hasDeadline);
    emit changed();
}

void TaskEditor::setDeadline(double seconds)
{
    m_draft.setDeadlineByHand(instantFromSeconds(seconds));
    emit changed();
}

double TaskEditor::created() const
{
    // 0 stands for "no time"; showsDates tells it apart from a real instant.
    return m_draft.created() ? secondsSince1970(*m_draft.created()) : 0;
}

double TaskEditor::completed() const
{
    return m_draft.completed() ? secondsSince1970(*m_draft.completed()) : 0;
}

void TaskEditor::save()
{
    if (canSave())
        emit saveRequested();
}
