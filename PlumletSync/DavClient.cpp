/*
 * Sends WebDAV requests with the account's credentials and turns each answer into a status, body
 * and address, or into a `SyncError`. Both ways of sending go through `start`, which checks the
 * address and launches the request, and `finish`, which judges the result once the reply is done.
 * A `Pending` carries what the reply's handlers noted between the two, so it must live until
 * `finish` has run. Both block the caller in a local event loop, one for a single request with
 * redirects, the other for many at once.
 */
#include "DavClient.h"

#include "SyncError.h"
#include "SyncLog.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslError>
#include <vector>

namespace {

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    // A missing port counts as the scheme's default, so https without a port and https with port
    // 443 are the same origin.
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

// One request on its way: what its answer is judged by.
struct DavClient::Pending {
    QByteArray method;
    QUrl url;
    // Qt reads the body from here while sending, so the buffer has to stay alive as long as the
    // request.
    QBuffer payload;
    QNetworkReply *reply = nullptr;
    // Noted by the TLS handler and thrown by `finish`, in place of the vaguer network error that
    // follows.
    std::optional<SyncError> certificateProblem;
    bool tooBig = false;
};

DavClient::DavClient(const SyncAccount &account, const QString &password, int timeoutMs)
    : m_account(account),
      m_authorization("Basic " + (account.user + u':' + password).toUtf8().toBase64()),
      m_timeoutMs(timeoutMs)
{
    // Redirects come back as plain answers, so `send` takes each hop through `start`, where scheme
    // and credentials are decided anew for the new address.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// Accepts https to a named host, and http only to this machine; throws for anything else. Each
// request passes here before it is sent, redirect targets included.
void DavClient::checkScheme(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        throw SyncError(QStringLiteral("“%1”不是服务器地址"), {url.toString(QUrl::RemoveUserInfo)});
    if (url.scheme() == QLatin1String("https"))
        return;
    if (url.scheme() == QLatin1String("http") && isLoopback(url))
        return;
    if (url.scheme() == QLatin1String("http"))
        throw SyncError(QStringLiteral("不加密的 http 只能用于本机；请改用 %1"),
                        {QStringLiteral("https://") + url.host() + url.path()});
    throw SyncError(QStringLiteral("“%1”不是 https 地址"), {url.toString(QUrl::RemoveUserInfo)});
}

// Repeats the same method, body and headers at each redirect target, for five requests at most; if
// the fifth answer is a redirect too, it throws.
DavReply DavClient::send(const QByteArray &method, const QUrl &url, const QByteArray &body, const Headers &headers)
{
    QUrl target = url;
    for (int hop = 0; hop < 5; ++hop) {
        const std::unique_ptr<Pending> pending = start(Request{method, target, body, headers});
        QEventLoop loop;
        QObject::connect(pending->reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished won't signal again, and the loop would wait for ever.
        if (!pending->reply->isFinished())
            loop.exec();
        DavReply reply = finish(*pending);
        // Other statuses, 303 and errors such as 404 included, go to the caller as they are.
        const bool redirect = reply.status == 301 || reply.status == 302 || reply.status == 307 || reply.status == 308;
        if (!redirect)
            return reply;
        target = reply.url;
    }
    throw SyncError(QStringLiteral("服务器的重定向形成了循环（%1）"), {url.toString(QUrl::RemoveUserInfo)});
}

// Each outcome stands at its request's index, whatever the order of the answers, and one failure
// doesn't stop the others. Redirects are not followed here: they arrive as replies with their
// status.
QList<DavClient::Outcome> DavClient::sendAll(const QList<Request> &requests, const std::function<void()> &answered,
                                               int inFlight)
{
    QList<Outcome> outcomes(requests.size());
    QEventLoop loop;
    qsizetype next = 0;
    qsizetype waiting = 0;
    std::vector<std::unique_ptr<Pending>> pending(requests.size());
    // Fills the free places: with 10 requests and `inFlight` 4, four start at once and the fifth
    // when one of them is done.
    std::function<void()> launch = [&] {
        while (waiting < inFlight && next < requests.size()) {
            const qsizetype index = next++;
            try {
                pending[index] = start(requests[index]);
            } catch (const SyncError &error) {
                // Refused before sending, so it takes up no place and the loop goes on to the next
                // request.
                outcomes[index].failure = error;
                continue;
            }
            ++waiting;
            // Queued, so the handler runs from the event loop below and not inside `launch` or the
            // reply's own signal; a quit before `exec` would be lost.
            QObject::connect(pending[index]->reply, &QNetworkReply::finished, &loop, [&, index] {
                try {
                    outcomes[index].reply = finish(*pending[index]);
                } catch (const SyncError &error) {
                    outcomes[index].failure = error;
                }
                pending[index].reset();
                --waiting;
                if (answered)
                    answered();
                // Refill before testing for the end: with `inFlight` 1, `waiting` is 0 after each
                // answer, and the loop would otherwise quit with requests left.
                launch();
                if (waiting == 0)
                    loop.quit();
            }, Qt::QueuedConnection);
        }
    };
    launch();
    // With no requests, or with all of them refused, no handler would ever end the loop.
    if (waiting > 0)
        loop.exec();
    return outcomes;
}

std::unique_ptr<DavClient::Pending> DavClient::start(const Request &wanted)
{
    checkScheme(wanted.url);
    QNetworkRequest request(wanted.url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Credentials go only to the server the user named, never to where it redirects elsewhere.
    if (sameOrigin(wanted.url, m_account.server.isEmpty() ? wanted.url : m_account.server))
        request.setRawHeader("Authorization", m_authorization);
    if (!wanted.body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          wanted.body.startsWith("BEGIN:") ? QByteArrayLiteral("text/calendar; charset=utf-8")
                                                           : QByteArrayLiteral("application/xml; charset=utf-8"));
    // Set last, so a caller's header replaces one of the same name set above.
    for (const auto &header : wanted.headers)
        request.setRawHeader(header.first, header.second);

    auto pending = std::make_unique<Pending>();
    pending->method = wanted.method;
    pending->url = wanted.url;
    pending->payload.setData(wanted.body);
    pending->payload.open(QIODevice::ReadOnly);
    ++m_requests;
    QNetworkReply *reply = m_network.sendCustomRequest(request, wanted.method, &pending->payload);
    pending->reply = reply;
    // The object stays at this address when its `unique_ptr` is moved to the caller, so the
    // handlers can keep the plain pointer.
    Pending *state = pending.get();
    // Runs when the ordinary certificate check finds errors. A certificate matching the pinned
    // fingerprint is accepted despite them; otherwise the errors stand, Qt drops the connection,
    // and the message offers the fingerprint to pin.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [this, state, reply](const QList<QSslError> &errors) {
        const QByteArray fingerprint = reply->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256).toHex();
        if (!m_account.pinnedSha256.isEmpty() && fingerprint.compare(m_account.pinnedSha256, Qt::CaseInsensitive) == 0) {
            reply->ignoreSslErrors(errors);
            return;
        }
        state->certificateProblem = SyncError(
            QStringLiteral("服务器的证书不可信（%1）；如果这是你自己的服务器，请固定它的 SHA-256 指纹 %2"),
            {errors.isEmpty() ? QString() : errors.first().errorString(), QString::fromLatin1(fingerprint)});
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [state, reply](qint64 received, qint64) {
        if (received > maxAnswerBytes) {
            // Set before aborting, because an aborted reply reports the same cancelled error as a
            // timeout.
            state->tooBig = true;
            reply->abort();
        }
    });
    return pending;
}

// Takes all it needs from the reply, lets go of it and only then judges, so the reply is released
// on the throwing paths too.
DavReply DavClient::finish(Pending &pending)
{
    QNetworkReply *reply = pending.reply;
    DavReply answer;
    // Stays 0 when no HTTP answer arrived, which is how connection failures are told from HTTP
    // errors below.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    if (answer.status != 0 && !pending.tooBig)
        answer.body = reply->readAll();
    answer.etag = QString::fromUtf8(reply->rawHeader("ETag"));
    // The redirect target, with a relative Location resolved; without that header, the request's
    // own address.
    answer.url = pending.url.resolved(reply->header(QNetworkRequest::LocationHeader).toUrl());
    // No handler may run after this, since the caller may free `pending`, which they point to.
    // Deletion is deferred because events for the reply may still be under way.
    reply->disconnect();
    reply->deleteLater();

    const QString where = pending.url.toString(QUrl::RemoveUserInfo);
    // The specific causes come first: a refused certificate or an oversized answer also shows up
    // as a network error, and would be reported as a failed connection or a timeout.
    if (pending.certificateProblem)
        throw *pending.certificateProblem;
    if (pending.tooBig)
        throw SyncError(QStringLiteral("%1 的回答太大"), {where});
    if (answer.status == 0) {
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw SyncError(QStringLiteral("%1 在 %2 秒内没有回应"), {where, QString::number(m_timeoutMs / 1000)});
        throw SyncError(QStringLiteral("无法连接 %1：%2"), {where, errorText});
    }
    // Thrown here so that callers needn't test for it; other HTTP errors are left for them to
    // judge.
    if (answer.status == 401)
        throw SyncError(QStringLiteral("服务器拒绝了用户名或密码"));
    qCDebug(lcSync) << pending.method << where << answer.status;
    return answer;
}
