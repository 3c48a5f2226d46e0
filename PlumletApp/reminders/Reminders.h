#pragma once

#include "Instant.h"
#include "TodoItem.h"
#include "reminders/ShownReminders.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class NoteLanguage;
class NotificationService;
class TodoStore;
namespace ReminderPlan {
struct Due;
}

// Shows a desktop notification when a task's deadline arrives, and optionally some minutes
// before. One timer waits for the next reminder; it is planned again after every change of
// the tasks and whenever it fires, and then reads the wall clock, which may have jumped
// while the machine slept.
class Reminders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up")
    // Minutes before the deadline for the early reminder; 0 for none. Settings key "reminderLead".
    Q_PROPERTY(int leadMinutes READ leadMinutes WRITE setLeadMinutes NOTIFY leadMinutesChanged)
    Q_PROPERTY(QVariantList leadChoices READ leadChoices CONSTANT)

public:
    Reminders(TodoStore &store, NoteLanguage &language, QSettings &settings, NotificationService &service,
              Clock clock = currentInstant, QObject *parent = nullptr);

    int leadMinutes() const;
    void setLeadMinutes(int minutes);
    static QVariantList leadChoices();

    // Looks for due reminders now and plans the timer; also what every trigger calls.
    void check();

signals:
    void leadMinutesChanged();
    // The user asked from a notification to see this task in the editor.
    void openRequested(const QUuid &id);
    // The user asked from the overdue summary to see the window.
    void showRequested();

private:
    void notifyOne(const ReminderPlan::Due &due, Instant now);
    void notifyOverdue(const QList<TodoItem> &tasks);
    void act(const QString &tag, const QString &action);

    TodoStore &m_store;
    NoteLanguage &m_language;
    QSettings &m_settings;
    NotificationService &m_service;
    Clock m_clock;
    ShownReminders m_shown;
    // Keys this run dropped from the record: a task deleted and put back, or dated away and
    // back, was reminded of that deadline already.
    QSet<QString> m_dropped;
    QTimer m_timer;
};
