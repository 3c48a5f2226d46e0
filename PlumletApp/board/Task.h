#pragma once

// One task as the views read it: its fields in types QML takes as they are (the id as
// text, instants as seconds since 1970, the priority as its enum).

#include "TodoItem.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Task {
    Q_GADGET
    QML_VALUE_TYPE(task)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(Todo::Priority priority READ priority CONSTANT)
    // The same priority as a plain number (Todo.Priority's values) for compiled bindings:
    // Qt 6.4's raise a TypeError when they read an enum property of a value type.
    Q_PROPERTY(int priorityLevel READ priorityLevel CONSTANT)
    Q_PROPERTY(QString priorityKey READ priorityKey CONSTANT)
    Q_PROPERTY(double createdAt READ createdAt CONSTANT)
    Q_PROPERTY(bool hasDue READ hasDue CONSTANT)
    Q_PROPERTY(double dueAt READ dueAt CONSTANT)
    Q_PROPERTY(bool completed READ completed CONSTANT)
    Q_PROPERTY(double completedAt READ completedAt CONSTANT)

public:
    Task() = default;
    explicit Task(TodoItem item) : m_item(std::move(item)) {}

    // The catalogue key of a priority's name.
    static QString priorityKey(TodoPriority priority);

    QString id() const;
    QString text() const { return m_item.text; }
    TodoPriority priority() const { return m_item.priority; }
    int priorityLevel() const { return int(m_item.priority); }
    QString priorityKey() const { return priorityKey(m_item.priority); }
    double createdAt() const { return secondsSince1970(m_item.createdAt); }
    bool hasDue() const { return m_item.dueAt.has_value(); }
    // Zero while there is no deadline.
    double dueAt() const { return m_item.dueAt ? secondsSince1970(*m_item.dueAt) : 0.0; }
    bool completed() const { return m_item.isCompleted(); }
    // Zero while the task is open.
    double completedAt() const { return m_item.completedAt ? secondsSince1970(*m_item.completedAt) : 0.0; }

private:
    TodoItem m_item;
};
