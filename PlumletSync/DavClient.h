#pragma once

// Blocking WebDAV requests for one sync run, made on the calling thread with its own
// QNetworkAccessManager (the app runs a sync on a worker thread). Every answer is bounded in
// size and time; plain http is only accepted for this computer; a certificate that doesn't
// verify is refused unless it is the one the user pinned; the password is sent only to the
// server the user named.
#include "SyncAccount.h"
#include "SyncError.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

struct DavReply {
    int status = 0;
    QByteArray body;
    QString etag;
    QUrl url;   // after redirects
};

class DavClient {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QUrl url;
        QByteArray body;
        Headers headers;
    };

    // One request's answer, or why none came (what `send` would have thrown).
    struct Outcome {
        DavReply reply;
        std::optional<SyncError> failure;
    };

    DavClient(const SyncAccount &account, const QString &password, int timeoutMs = 30000);

    // Throws `SyncError` when no answer comes (refused, timed out, bad certificate, too big)
    // and for 401. Other statuses are the caller's to judge.
    DavReply send(const QByteArray &method, const QUrl &url, const QByteArray &body = {}, const Headers &headers = {});

    // Sends these with up to `inFlight` waiting at once, so many small writes don't each wait
    // for the one before. Redirects come back as they are. The outcomes follow the requests'
    // order; `answered` is called as each arrives.
    QList<Outcome> sendAll(const QList<Request> &requests, const std::function<void()> &answered = {}, int inFlight = 6);

    // Refuses what can't be used safely: anything but https, or http to a loopback address.
    static void checkScheme(const QUrl &url);

    // Requests sent so far, redirects included.
    int requestCount() const { return m_requests; }

    // Answers beyond this size are cut off as hostile.
    static constexpr qint64 maxAnswerBytes = qint64(256) << 20;

private:
    struct Pending;

    std::unique_ptr<Pending> start(const Request &request);
    DavReply finish(Pending &pending);

    QNetworkAccessManager m_network;
    SyncAccount m_account;
    QByteArray m_authorization;
    int m_timeoutMs;
    int m_requests = 0;
};
