#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>

class ErrorAlertModel;
class NavigationModel;
class TodoStore;

// The banner that offers to reopen the task completed last, on the board, for a few seconds.
class UndoBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to NoteView")
    Q_PROPERTY(QString taskId READ taskIdText NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

public:
    UndoBannerModel(TodoStore &store, ErrorAlertModel &alert, const NavigationModel &navigation,
                    QObject *parent = nullptr);

    std::optional<QUuid> taskId() const { return m_taskId; }
    QString taskIdText() const;
    bool shown() const;

    // A task just completed is offered anew, for the whole delay; reopening any task withdraws the offer.
    void offer(const QUuid &completed);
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
    QTimer m_timer;
};
