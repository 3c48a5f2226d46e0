#include "editor/TaskEditor.h"

#include <QVariantMap>

namespace {

QString priorityKey(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::low:
        return QStringLiteral("低优先");
    case TodoPriority::normal:
        return QStringLiteral("普通");
    case TodoPriority::high:
        return QStringLiteral("高优先");
    }
    return QStringLiteral("普通");
}

} // namespace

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

QString TaskEditor::priority() const
{
    return Priority::rawValue(m_draft.priority());
}

void TaskEditor::setPriority(const QString &rawValue)
{
    const std::optional<TodoPriority> priority = Priority::fromRawValue(rawValue);
    if (!priority || *priority == m_draft.priority())
        return;
    m_draft.setPriority(*priority);
    emit changed();
}

QVariantList TaskEditor::priorities()
{
    QVariantList list;
    for (TodoPriority priority : Priority::allCases) {
        list.append(QVariantMap{{QStringLiteral("priority"), Priority::rawValue(priority)},
                                {QStringLiteral("key"), priorityKey(priority)}});
    }
    return list;
}

void TaskEditor::setHasDeadline(bool hasDeadline)
{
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
