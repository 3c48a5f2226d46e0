#pragma once

#include "TodoStore.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

class ErrorAlertModel;
class NavigationModel;

// The banner that offers, for a few seconds, to take back the latest completion (on the
// board) or deletion (on either tab): one offer at a time, the newest.
class UndoBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to NoteView")
    Q_PROPERTY(QString taskId READ taskIdText NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The banner's text as a catalogue key, with "%@" standing for `count`.
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY changed)
    Q_PROPERTY(bool deletion READ deletion NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    UndoBannerModel(TodoStore &store, ErrorAlertModel &alert, const NavigationModel &navigation,
                    QObject *parent = nullptr);

    std::optional<QUuid> taskId() const { return m_taskId; }
    QString taskIdText() const;
    bool shown() const;
    QString messageKey() const;
    bool deletion() const { return !m_removed.isEmpty(); }
    int count() const;

    // A task just completed is offered anew, for the whole delay; reopening any task withdraws the offer.
    void offer(const QUuid &completed);
    // Tasks just deleted, to be put back in their places.
    void offerDeleted(const QList<RemovedTask> &removed);
    void withdraw();
    Q_INVOKABLE void undo();

    void setDelay(std::chrono::milliseconds delay) { m_timer.setInterval(delay); }

signals:
    void changed();

private:
    void setTaskId(std::optional<QUuid> id);

    TodoStore &m_store;
    ErrorAlertModel &m_alert;
    const NavigationModel &m_navigation;
    std::optional<QUuid> m_taskId;
    QList<RemovedTask> m_removed;
    QTimer m_timer;
};
