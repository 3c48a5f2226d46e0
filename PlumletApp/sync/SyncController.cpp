/*
 * Runs sync work on one worker thread at a time and applies the results on the window's thread.
 * `launch` starts the thread, its work returns an Outcome, and `finish` is queued back to take
 * that over, free the thread and perhaps start the next run. The work gets copies of the path,
 * account and password instead of reading the members. `launch` overwrites `m_worker`, so whoever
 * calls it must first know that no worker is left.
 */
#include "sync/SyncController.h"

#include "Credentials.h"
#include "Language/NoteLanguage.h"
#include "Storage/DataFile.h"
#include "SyncError.h"
#include "SyncLog.h"
#include "SyncRun.h"
#include "SyncSetup.h"
#include "SyncState.h"
#include "TodoStore.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QThread>

// What a run on the worker hands back to the window's thread.
struct SyncController::Outcome {
    // Empty unless the run read a usable account or set one up; `finish` then keeps the account it
    // has.
    std::optional<SyncAccount> account;
    bool synced = false;
    bool syncWanted = false;  // the account was just read: sync now
    bool needsConfirmation = false;
    bool accountChecked = false;  // set up anew: the password goes to the secret service
    std::exception_ptr failure;
};

SyncController::SyncController(TodoStore &store, NoteLanguage &language, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_language(language),
      m_directory(QFileInfo(store.fileURL()).absolutePath())
{
    // The status is worded anew in the new language.
    connect(&language, &NoteLanguage::changed, this, &SyncController::statusChanged);
    // Each change restarts this single-shot timer, so changes at 0 and 3 seconds lead to one sync
    // at 7 seconds.
    m_afterChange.setSingleShot(true);
    m_afterChange.setInterval(afterChangeMs);
    connect(&m_afterChange, &QTimer::timeout, this, &SyncController::syncNow);
    m_period.setInterval(periodMs);
    connect(&m_period, &QTimer::timeout, this, &SyncController::syncNow);
    connect(&m_store, &TodoStore::willChange, this, [this] {
        // While `finish` reloads the board, a change is the worker's own result; counting it would
        // let one sync cause the next.
        if (configured() && !m_refreshing)
            m_afterChange.start();
    });
    // The account is a small part of the state file, but the file holds every synced task:
    // read it on the worker, then sync once at start.
    launch(false, [dataFile = store.fileURL()] {
        Outcome outcome;
        try {
            const SyncAccount account = SyncState::load(SyncState::pathFor(dataFile)).account;
            if (account.isSetUp()) {
                outcome.account = account;
                outcome.syncWanted = true;
            }
        } catch (const SyncError &) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
}

SyncController::~SyncController()
{
    // The thread posts its outcome through `this`, so it has to end before the object goes. A
    // `finish` call still queued is discarded with the object.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

QString SyncController::status() const
{
    // The first match wins: an open question hides everything else, and a run in progress hides
    // the failure of the one before.
    if (m_confirmationNeeded)
        return tr("此次同步将删除超过一半的任务，需要你确认。");
    if (running() && m_total > 0)
        return tr("正在同步 %1/%2…").arg(m_done).arg(m_total);
    if (running())
        return tr("正在同步…");
    if (m_failure)
        return tr("同步失败：%1").arg(failure());
    if (m_lastSync.isValid())
        return tr("上次同步：%1").arg(QLocale().toString(m_lastSync.time(), QLocale::ShortFormat));
    return QString();
}

void SyncController::setUp(const QString &serverUrl, const QString &user, const QString &password,
                           const QString &calendarName)
{
    // Unlike `syncNow`, a request made while busy is dropped, not noted for later.
    if (m_worker || m_readingPassword)
        return;
    SyncAccount wanted;
    // Strict parsing leaves a malformed address as an invalid URL instead of quietly repairing it.
    wanted.server = QUrl(serverUrl.trimmed(), QUrl::StrictMode);
    wanted.user = user.trimmed();
    const QString calendar = calendarName.trimmed().isEmpty() ? QStringLiteral("tuvelle") : calendarName.trimmed();
    // Kept because `finish` hands this copy to the secret service once the account has been
    // checked.
    m_sessionPassword = password;
    launch(true, [dataFile = m_store.fileURL(), wanted, password, calendar] {
        return syncAfter(dataFile, [&](Outcome &outcome) {
            const SyncSetup::Result result = SyncSetup::run(dataFile, wanted, calendar, password);
            // Filled in before the sync, so an account that passed the set-up reaches `finish`
            // even if the sync then throws.
            outcome.account = result.account;
            outcome.accountChecked = true;
            SyncOptions options;
            options.password = password;
            return options;
        });
    });
}

void SyncController::syncNow()
{
    if (!configured())
        return;
    // However many requests arrive meanwhile, the flag leads to a single further run.
    if (m_worker || m_readingPassword) {
        m_again = true;
        return;
    }
    start(false);
}

void SyncController::confirmDeletion()
{
    m_confirmationNeeded = false;
    emit statusChanged();
    // The force covers this run alone; runs started by `syncNow` or `finish` ask again.
    if (!m_worker && !m_readingPassword)
        start(true);
}

void SyncController::declineDeletion()
{
    // The refusal isn't remembered, so a later sync that needs force raises the question again.
    m_confirmationNeeded = false;
    emit statusChanged();
}

void SyncController::start(bool force)
{
    // Without a password this pass only asks for one; the callback stores it and calls `start`
    // again with the same `force`.
    if (m_sessionPassword.isEmpty()) {
        // Read once a session, here on the window's thread, without waiting for it.
        m_readingPassword = true;
        emit statusChanged();
        Credentials::loadLater(m_account, this, [this, force](const std::optional<QString> &password, const QString &problem) {
            m_readingPassword = false;
            if (!password) {
                m_failure = std::make_exception_ptr(SyncError(QStringLiteral("没有密码：%1"), {problem}));
                // A run noted during the read would lack the password too, so the periodic timer
                // makes the next attempt. It is started here because `finish`, which normally does
                // so, isn't reached.
                m_again = false;
                if (!m_period.isActive())
                    m_period.start();
                emit statusChanged();
                return;
            }
            m_sessionPassword = *password;
            start(force);
        });
        return;
    }
    const QPointer<SyncController> self(this);
    launch(true, [self, dataFile = m_store.fileURL(), session = m_sessionPassword, force] {
        return syncAfter(dataFile, [&](Outcome &) {
            SyncOptions options;
            options.force = force;
            options.password = session;
            options.progress = [self](int done, int total) {
                // Reports come from the worker, so they are queued to the window's thread, where
                // `progress` may change the members.
                QMetaObject::invokeMethod(self, [self, done, total] {
                    if (self)
                        self->progress(done, total);
                });
            };
            return options;
        });
    });
}

SyncController::Outcome SyncController::syncAfter(const QString &dataFile,
                                                  const std::function<SyncOptions(Outcome &)> &steps)
{
    Outcome outcome;
    try {
        const SyncOptions options = steps(outcome);
        TodoStore store(QFileInfo(dataFile).absolutePath());
        SyncRun::run(store, options);
        outcome.synced = true;
    } catch (const SyncNeedsForce &) {
        outcome.needsConfirmation = true;
    } catch (const std::exception &) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

void SyncController::launch(bool syncing, const std::function<Outcome()> &work)
{
    m_syncing = syncing;
    // Reset so that the status doesn't show the last run's counts before the first progress
    // report.
    m_done = 0;
    m_total = 0;
    m_worker = QThread::create([this, work] {
        const Outcome outcome = work();
        QMetaObject::invokeMethod(this, [this, outcome] { finish(outcome); });
    });
    m_worker->start();
    emit statusChanged();
}

QString SyncController::failure() const
{
    try {
        // Rethrowing a null pointer is undefined, so call this only with `m_failure` set, as
        // `status` does.
        std::rethrow_exception(m_failure);
    } catch (const std::exception &error) {
        return m_language.error(error);
    }
}

void SyncController::progress(int done, int total)
{
    m_done = done;
    m_total = total;
    emit statusChanged();
}

void SyncController::finish(const Outcome &outcome)
{
    // The thread posts this call just before it ends and may still be running; deleting a running
    // QThread aborts the program.
    m_worker->wait();
    delete m_worker;
    // Cleared before any signal or `start` below, as `running` and `launch` depend on it.
    m_worker = nullptr;
    if (outcome.account && *outcome.account != m_account) {
        m_account = *outcome.account;
        emit accountChanged();
    }
    if (outcome.accountChecked) {
        Credentials::saveLater(m_account, m_sessionPassword, this, [this](bool saved, const QString &problem) {
            if (!saved)
                qCInfo(lcSync) << "no secret service, the password stays for this session:" << problem;
            m_sessionPasswordOnly = !saved;
            emit accountChanged();
        });
    }
    // Both are replaced after every run, so a success also clears an earlier failure or question.
    m_confirmationNeeded = outcome.needsConfirmation;
    m_failure = outcome.failure;
    if (outcome.synced) {
        m_lastSync = QDateTime::currentDateTime();
        // The worker changed the file through a store of its own: read it again.
        m_refreshing = true;
        m_store.refresh();
        m_refreshing = false;
    }
    // Left alone when already active, so that frequent syncs don't keep pushing the periodic one
    // back.
    if (configured() && !m_period.isActive())
        m_period.start();
    emit statusChanged();
    // Comes last, when the old worker is gone and the board reloaded. The flag is cleared first,
    // or each run would start another.
    if ((m_again || outcome.syncWanted) && configured()) {
        m_again = false;
        start(false);
    }
}
