#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One desktop notification as tuvelle shows it.
struct Notice {
    QString tag;       // what an action on it refers to, given back with the action
    QString summary;
    QString body;
    QStringList actions; // pairs of action key and label, shown when the server has actions
    bool critical = false;
};

// The desktop's notification server (org.freedesktop.Notifications on the session bus).
// Every call is asynchronous so a slow or missing server never holds up the window; notices
// sent before the server has answered who it is wait for that answer. Without a server
// they are dropped after one info line, and the next notice asks again.
class NotificationService : public QObject {
    Q_OBJECT

public:
    explicit NotificationService(QObject *parent = nullptr);

    void notify(const Notice &notice);
    bool supportsActions() const { return m_actions; }

signals:
    // The user chose `action` on the notice tagged `tag`.
    void actionInvoked(const QString &tag, const QString &action);

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id);

private:
    enum class State { unknown, asking, available, absent };

    void ask();
    void send(const Notice &notice);

    State m_state = State::unknown;
    bool m_listening = false;
    bool m_actions = false;
    QList<Notice> m_waiting;
    QHash<uint, QString> m_tags;
};
