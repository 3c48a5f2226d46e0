#pragma once

#include "board/TaskDragSession.h"

#include <QObject>
#include <QQmlEngine>

// The board's one optional drag session, shared by every reorderable row. Rows report the
// drop events of their DropArea here; a drop that names the dragged task asks for a move.
class TaskDragState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString target READ target NOTIFY changed)
    Q_PROPERTY(bool after READ after NOTIFY changed)
    Q_PROPERTY(QString mimeType READ mimeType CONSTANT)

public:
    explicit TaskDragState(QObject *parent = nullptr);

    const std::optional<TaskDragSession> &session() const { return m_session; }
    bool active() const { return m_session.has_value(); }
    QString source() const;
    QString target() const;
    bool after() const { return m_session && m_session->after; }
    static QString mimeType() { return TaskDragSession::mimeType(); }

    // A drag starting on a handle replaces whatever an earlier, unfinished drag left behind.
    Q_INVOKABLE void start(const QString &taskId);
    Q_INVOKABLE QString payload(const QString &taskId) const;

    Q_INVOKABLE bool validate(const QStringList &formats) const;
    Q_INVOKABLE void update(const QString &rowId, double y, double height);
    Q_INVOKABLE void exit(const QString &rowId);
    Q_INVOKABLE bool drop(const QString &rowId, double y, double height, const QStringList &formats,
                          const QByteArray &data);

signals:
    void changed();
    // Arrives from the event loop after the drop; `relativeTo` is the row dropped on.
    void moveRequested(const QUuid &source, const QUuid &relativeTo, bool after);

private:
    template<typename Step>
    auto onRow(const QString &rowId, double height, Step step);

    std::optional<TaskDragSession> m_session;
};
