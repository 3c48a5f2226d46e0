#pragma once

#include "SyncAccount.h"

struct SyncOptions;

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <exception>

class QThread;
class NoteLanguage;
class TodoStore;

// The app's side of sync: the account the dialog shows and sets, and the quiet status line
// under the board's title. Syncs at start, a few seconds after each change here, every five
// minutes and on demand; each run happens on a worker thread with a store of its own, so
// the window never waits for the network, and the board then reads the file again.
class SyncController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up")
    Q_PROPERTY(bool configured READ configured NOTIFY accountChanged)
    Q_PROPERTY(QString serverUrl READ serverUrl NOTIFY accountChanged)
    Q_PROPERTY(QString user READ user NOTIFY accountChanged)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY accountChanged)
    Q_PROPERTY(bool sessionPasswordOnly READ sessionPasswordOnly NOTIFY accountChanged)
    Q_PROPERTY(bool running READ running NOTIFY statusChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    Q_PROPERTY(bool confirmationNeeded READ confirmationNeeded NOTIFY statusChanged)

public:
    static constexpr int afterChangeMs = 4000;
    static constexpr int periodMs = 5 * 60 * 1000;

    SyncController(TodoStore &store, NoteLanguage &language, QObject *parent = nullptr);
    ~SyncController() override;

    bool configured() const { return m_account.isSetUp(); }
    QString serverUrl() const { return m_account.server.toString(QUrl::RemoveUserInfo); }
    QString user() const { return m_account.user; }
    QString calendarName() const { return m_account.calendarName; }
    bool sessionPasswordOnly() const { return m_sessionPasswordOnly; }
    bool running() const { return (m_worker != nullptr && m_syncing) || m_readingPassword; }
    // The last sync time, the progress of the running one, or why the last one failed.
    QString status() const;
    bool failed() const { return m_failure != nullptr; }
    bool confirmationNeeded() const { return m_confirmationNeeded; }

    // Checks the account on the worker, remembers it (the password in the secret service, or
    // for this session when there is none), then syncs. A password read from the secret
    // service is kept for the session too, so it is read once.
    Q_INVOKABLE void setUp(const QString &serverUrl, const QString &user, const QString &password,
                           const QString &calendarName);
    Q_INVOKABLE void syncNow();
    // After a run stopped because it would delete more than half of one side's tasks.
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void declineDeletion();

signals:
    void accountChanged();
    void statusChanged();

private:
    struct Outcome;
    void start(bool force);
    void launch(bool syncing, const std::function<Outcome()> &work);
    // Runs `steps` and then one sync on the worker; a refusal or failure becomes the outcome.
    static Outcome syncAfter(const QString &dataFile, const std::function<SyncOptions(Outcome &)> &steps);
    void finish(const Outcome &outcome);
    void progress(int done, int total);
    // Why the last run failed, in the current language.
    QString failure() const;

    TodoStore &m_store;
    NoteLanguage &m_language;
    QString m_directory;
    SyncAccount m_account;
    QString m_sessionPassword;
    bool m_sessionPasswordOnly = false;
    QThread *m_worker = nullptr;
    bool m_syncing = false;  // the worker syncs, rather than reading the account
    bool m_again = false;
    bool m_readingPassword = false;  // from the secret service, before a run
    bool m_refreshing = false;
    bool m_confirmationNeeded = false;
    QDateTime m_lastSync;
    // The failure itself rather than its words, so a switch of language words it anew.
    std::exception_ptr m_failure;
    int m_done = 0;
    int m_total = 0;
    QTimer m_afterChange;
    QTimer m_period;
};
