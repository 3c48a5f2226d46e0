/*
 * Runs one three-way sync between the data file and a CalDAV collection. Under the sync lock,
 * execute reads the local board, lists and fetches what changed on the server, and merges each
 * task from the last agreed copy, the local one and the server's. The merged tasks get one common
 * order, go up as conditional writes and then down into the data file. The saved state comes last,
 * since its entries are the base of the next merge: they may only advance for tasks that are
 * settled on both sides.
 */
#include "SyncRun.h"

#include "DavClient.h"
#include "DavXml.h"
#include "RemoteUid.h"
#include "SortKeys.h"
#include "Storage/Backups.h"
#include "Storage/DataFile.h"
#include "SyncError.h"
#include "SyncLock.h"
#include "SyncLog.h"
#include "SyncState.h"
#include "TaskMerge.h"
#include "TaskVTodo.h"
#include "TodoStore.h"

#include <QSet>
#include <algorithm>

namespace {

// Requests per multiget: small enough for any server, big enough for a first download.
constexpr int fetchBatch = 100;
// Counts the first write made by pushAll, so retry sends at most two more; its third round merges
// once more and then gives up.
constexpr int writeAttempts = 3;

// Reduces an href to its decoded path, so that a full URL and a bare path, or /cal/a%20b.ics and
// /cal/a b.ics, compare equal. Paths are the keys for matching items with the saved entries, so
// both sides have to go through this form.
QString pathOf(const QString &href)
{
    return QUrl(href).path(QUrl::FullyDecoded);
}

// Takes scheme, host and port from the calendar and just the path from the item, so an href naming
// another host still leads to the account's server. DecodedMode fits the decoded paths that pathOf
// returns: a percent sign in them is a literal character.
QUrl urlOf(const QUrl &calendar, const QString &path)
{
    QUrl url = calendar;
    url.setPath(path, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// The raw ics is kept beside the parsed task because writeFor hands it to TaskVTodo::write
// together with the merged task.
struct RemoteItem {
    TaskVTodo::Read read;
    QString path;
    QString etag;
    QByteArray ics;
};

// When complete is false, a path missing here means unchanged; when it is true, a known path
// missing from listed means deleted. The token stays empty after an ETag listing, which makes the
// next run ask for everything.
struct Listing {
    QHash<QString, QString> changed;  // path → ETag
    QSet<QString> removed;
    bool complete = false;            // every item on the server was listed
    QSet<QString> listed;
    QString token;
};

// What this run decided for one task.
struct Plan {
    QUuid id;
    std::optional<SyncedTask> base;
    std::optional<SyncedTask> local;
    // Without a value the task is to be deleted wherever it still exists.
    std::optional<SyncedTask> merged;
    std::optional<RemoteItem> remote;  // the server's current copy, when it has one
};

// One conditional write of a task, or its deletion.
struct Write {
    DavClient::Request request;
    QString uid;
    QString path;
};

// Holds the state of a single run and is used once: the counters, fetched items and report are
// never reset between calls.
class Run {
public:
    Run(TodoStore &store, const SyncOptions &options)
        : m_store(store),
          m_options(options),
          m_dataPath(store.fileURL()),
          m_statePath(SyncState::pathFor(m_dataPath))
    {
    }

    SyncReport execute();

private:
    Listing list();
    Listing listByToken();
    Listing listByEtags();
    void fetch(const QStringList &paths, Listing &listing);
    std::optional<RemoteItem> fetchOne(const QString &path);
    void keepItem(const QString &path, const QString &etag, const QByteArray &ics);
    void step();
    bool lookBeforeWriting(Plan &plan);
    Write writeFor(const Plan &plan) const;
    bool taken(Plan &plan, const Write &write, const DavReply &reply);
    bool retry(Plan &plan, Write write, DavReply reply);
    void pushAll(const QList<Plan *> &writes, QSet<QUuid> &unresolved, std::optional<SyncError> &failure);
    bool apply(const QList<Plan> &plans);

    TodoStore &m_store;
    const SyncOptions &m_options;
    QString m_dataPath;
    // Declared after m_dataPath because the constructor computes it from that member, and members
    // are initialised in declaration order.
    QString m_statePath;
    SyncState m_state;
    std::unique_ptr<DavClient> m_client;
    QHash<QUuid, RemoteItem> m_fetched;
    // The sort keys of the board as execute read it; apply falls back on them to place tasks that
    // it leaves as they are in the file.
    QHash<QUuid, qint64> m_localKeys;
    // The entries from before this run's results were recorded, so that apply can put back the
    // ones whose merged copy didn't reach the data file.
    QHash<QUuid, SyncEntry> m_previousEntries;
    SyncReport m_report;
    int m_done = 0;
    int m_total = 0;
};

// Falls back on any SyncError, not just on a server without sync-collection. If the network itself
// is down, the second listing throws as well, and that error ends the run.
Listing Run::list()
{
    try {
        return listByToken();
    } catch (const SyncError &error) {
        qCInfo(lcSync) << "no usable sync token, listing ETags instead:" << error.message();
        return listByEtags();
    }
}

Listing Run::listByToken()
{
    DavReply reply = m_client->send("REPORT", m_state.account.calendar, DavXml::syncCollection(m_state.syncToken));
    if (reply.status != 207 && !m_state.syncToken.isEmpty() && reply.body.contains("valid-sync-token")) {
        qCInfo(lcSync) << "the server forgot our sync token: listing everything";
        // Cleared in the state, not just for the second request, because complete is derived from
        // it below: an answer to an empty token lists everything, so deletions can then be told
        // from absences.
        m_state.syncToken.clear();
        reply = m_client->send("REPORT", m_state.account.calendar, DavXml::syncCollection(QString()));
    }
    if (reply.status != 207)
        throw SyncError(QStringLiteral("sync-collection 请求得到了 HTTP %1"), {QString::number(reply.status)});
    QString reason;
    const std::optional<DavMultistatus> answer = DavXml::parse(reply.body, reason);
    if (!answer)
        throw SyncError(QStringLiteral("无法读取日历的列表：%1"), {reason});
    if (answer->syncToken.isEmpty())
        throw SyncError(QStringLiteral("回答中没有同步令牌"));
    Listing listing;
    listing.token = answer->syncToken;
    // With a token the answer holds just the differences, so an unlisted path says nothing about
    // deletion.
    listing.complete = m_state.syncToken.isEmpty();
    const QString collection = m_state.account.calendar.path(QUrl::FullyDecoded);
    for (const DavResource &resource : answer->resources) {
        const QString path = pathOf(resource.href);
        // Servers may list the collection itself among its members; it is no task.
        if (path == collection)
            continue;
        if (resource.status == 404) {
            listing.removed.insert(path);
            continue;
        }
        listing.listed.insert(path);
        listing.changed.insert(path, resource.etag);
    }
    return listing;
}

// Lists by content type instead of by change. It leaves the token empty, and execute compares the
// ETags with the saved ones to find what to download.
Listing Run::listByEtags()
{
    // A query without this Depth header would apply to the collection alone and not to the items
    // in it.
    const DavReply reply = m_client->send("REPORT", m_state.account.calendar, DavXml::todoEtags(), {{"Depth", "1"}});
    if (reply.status != 207)
        throw SyncError(QStringLiteral("无法列出日历的内容（HTTP %1）"), {QString::number(reply.status)});
    QString reason;
    const std::optional<DavMultistatus> answer = DavXml::parse(reply.body, reason);
    if (!answer)
        throw SyncError(QStringLiteral("无法读取日历的列表：%1"), {reason});
    Listing listing;
    listing.complete = true;
    const QString collection = m_state.account.calendar.path(QUrl::FullyDecoded);
    for (const DavResource &resource : answer->resources) {
        const QString path = pathOf(resource.href);
        if (path != collection && resource.status != 404) {
            listing.listed.insert(path);
            listing.changed.insert(path, resource.etag);
        }
    }
    return listing;
}

// Files an item under its task id, not its path. One that can't be read as a task is counted and
// left out; if it has a saved entry, execute then goes on with that saved copy as the server's.
void Run::keepItem(const QString &path, const QString &etag, const QByteArray &ics)
{
    QString reason;
    std::optional<TaskVTodo::Read> read = TaskVTodo::read(ics, reason);
    if (!read) {
        qCInfo(lcSync) << "skipped" << path << "-" << reason;
        ++m_report.skipped;
        return;
    }
    // Copied out first, because the next line moves the parsed task away.
    const QUuid id = read->synced.task.id;
    m_fetched.insert(id, RemoteItem{std::move(*read), path, etag, ics});
}

void Run::fetch(const QStringList &paths, Listing &listing)
{
    for (qsizetype start = 0; start < paths.size(); start += fetchBatch) {
        const QStringList batch = paths.mid(start, fetchBatch);
        const DavReply reply = m_client->send("REPORT", m_state.account.calendar, DavXml::multiget(batch), {{"Depth", "1"}});
        QString reason;
        const std::optional<DavMultistatus> answer =
            reply.status == 207 ? DavXml::parse(reply.body, reason) : std::nullopt;
        if (!answer) {
            // One bad item must not cost the others: fetch them one by one.
            qCInfo(lcSync) << "multiget failed (" << reply.status << reason << "): fetching one by one";
            for (const QString &path : batch) {
                if (auto item = fetchOne(path))
                    m_fetched.insert(item->read.synced.task.id, *item);
            }
        } else {
            for (const DavResource &resource : answer->resources) {
                const QString path = pathOf(resource.href);
                // The item vanished between the listing and this request, so it joins the
                // deletions that execute evaluates after fetching.
                if (resource.status == 404)
                    listing.removed.insert(path);
                else
                    keepItem(path, resource.etag, resource.calendarData);
            }
        }
        m_done += int(batch.size());
        step();
    }
}

// Returns nothing both for an item that is gone and for one that can't be read, counting the
// latter as skipped. Any status other than 200 or 404 throws, so that a server error is not
// mistaken for a deletion.
std::optional<RemoteItem> Run::fetchOne(const QString &path)
{
    const DavReply reply = m_client->send("GET", urlOf(m_state.account.calendar, path));
    if (reply.status == 404)
        return std::nullopt;
    if (reply.status != 200)
        throw SyncError(QStringLiteral("服务器对一项待办回答了 HTTP %1"), {QString::number(reply.status)});
    QString reason;
    std::optional<TaskVTodo::Read> read = TaskVTodo::read(reply.body, reason);
    if (!read) {
        qCInfo(lcSync) << "skipped" << path << "-" << reason;
        ++m_report.skipped;
        return std::nullopt;
    }
    return RemoteItem{std::move(*read), path, reply.etag, reply.body};
}

void Run::step()
{
    if (m_options.progress)
        m_options.progress(m_done, m_total);
}

// No ETag known (the server sent none with our last write): look before writing. False when
// the server's copy already is the merged one.
bool Run::lookBeforeWriting(Plan &plan)
{
    // From here on the plan works with the fresh copy and its ETag. The merge is repeated from the
    // original base and local copies, not from the earlier merged one, so nothing from the
    // outdated server copy carries over.
    plan.remote = fetchOne(plan.remote->path);
    const std::optional<SyncedTask> remote = plan.remote ? std::optional<SyncedTask>(plan.remote->read.synced) : std::nullopt;
    plan.merged = TaskMerge::merge(plan.base, plan.local, remote);
    return !SyncedFields::same(plan.merged, remote);
}

// The merged task written over the server's copy as we know it (If-Match), or as a new item
// (If-None-Match: *); or the deletion of the known copy.
Write Run::writeFor(const Plan &plan) const
{
    // Three sources for UID and path, in order: the server's current copy, the saved entry when
    // the server has lost the item, and for a new task a UID made from its id. The last path is
    // appended directly to the collection's path, which must therefore end in a slash.
    const auto entry = m_state.entries.constFind(plan.id);
    const bool known = entry != m_state.entries.cend();
    const QString uid = plan.remote ? plan.remote->read.uid : known ? entry->uid : RemoteUid::forTask(plan.id);
    const QString path = plan.remote ? plan.remote->path
        : known                      ? entry->path
                                     : m_state.account.calendar.path(QUrl::FullyDecoded) + uid + QStringLiteral(".ics");
    const QUrl url = urlOf(m_state.account.calendar, path);
    // A deletion reads the ETag from plan.remote, so callers may only ask for one while the plan
    // holds the server's copy.
    if (!plan.merged)
        return Write{{"DELETE", url, {}, {{"If-Match", plan.remote->etag.toUtf8()}}}, uid, path};
    const QByteArray written = TaskVTodo::write(*plan.merged, uid, plan.remote ? plan.remote->ics : QByteArray(), m_options.clock());
    // If-Match lets the write through only while the server still has the copy that was merged,
    // and If-None-Match with * only while nothing exists at the path. A change made in between
    // comes back as a refusal that retry can settle.
    const DavClient::Headers condition = plan.remote ? DavClient::Headers{{"If-Match", plan.remote->etag.toUtf8()}}
                                                     : DavClient::Headers{{"If-None-Match", "*"}};
    return Write{{"PUT", url, written, condition}, uid, path};
}

// True when the server took the write; the plan then holds the server's new copy.
bool Run::taken(Plan &plan, const Write &write, const DavReply &reply)
{
    const bool done = reply.status >= 200 && reply.status < 300;
    // A 404 on a deletion means that the item is already gone, which is the wanted result; it just
    // isn't counted as sent.
    if (!plan.merged && (done || reply.status == 404)) {
        if (done)
            ++m_report.up;
        plan.remote.reset();
        return true;
    }
    if (!done)
        return false;
    ++m_report.up;
    QString reason;
    const QByteArray &written = write.request.body;
    // The written text is read back, and that reading becomes both the merged and the remote copy.
    // The base saved for the next run thus equals what reading the same text gives then, and a
    // difference from the round trip isn't taken for an edit.
    std::optional<TaskVTodo::Read> canonical = TaskVTodo::read(written, reason);
    // reply.etag may be empty here. The saved entry then has no ETag, and the next write to this
    // task goes through lookBeforeWriting.
    RemoteItem item{canonical ? *canonical : TaskVTodo::Read{*plan.merged, write.uid, false}, write.path, reply.etag, written};
    plan.merged = item.read.synced;
    plan.remote = std::move(item);
    return true;
}

// The server refused a write. On 412 or 404 someone changed or removed the task meanwhile:
// fetch their copy, merge again, write again. False when the task ends up unresolved.
bool Run::retry(Plan &plan, Write write, DavReply reply)
{
    for (int attempt = 1;; ++attempt) {
        // Other refusals, such as a 403 or 500, wouldn't be cured by merging again; pushAll
        // records them as the run's failure.
        if (reply.status != 412 && reply.status != 404)
            throw SyncError(QStringLiteral("写入一项待办时，服务器回答了 HTTP %1"), {QString::number(reply.status)});
        qCInfo(lcSync) << "changed on the server meanwhile, merging again:" << write.path;
        // After a 404 there is nothing to fetch: the merge sees the item as deleted on the server,
        // and if the task survives, writeFor creates it anew.
        plan.remote = reply.status == 404 ? std::nullopt : fetchOne(write.path);
        const std::optional<SyncedTask> remote = plan.remote ? std::optional<SyncedTask>(plan.remote->read.synced) : std::nullopt;
        plan.merged = TaskMerge::merge(plan.base, plan.local, remote);
        // The server already has what the merge wants, so the task counts as settled without
        // another write.
        if (SyncedFields::same(plan.merged, remote))
            return true;
        if (attempt == writeAttempts) {
            qCInfo(lcSync) << "gave up on a task changing too fast on the server";
            return false;
        }
        write = writeFor(plan);
        reply = m_client->send(write.request.method, write.request.url, write.request.body, write.request.headers);
        if (taken(plan, write, reply))
            return true;
    }
}

// Every write conditional, several in flight at once; what the server refuses is settled one
// at a time. A failure keeps what was done; what is left waits for the next run.
void Run::pushAll(const QList<Plan *> &writes, QSet<QUuid> &unresolved, std::optional<SyncError> &failure)
{
    // The three lists grow together: outcome i belongs to planned[i] and planWrites[i]. Plans
    // settled by the look ahead are left out of all three.
    QList<Plan *> planned;
    QList<Write> planWrites;
    QList<DavClient::Request> requests;
    for (Plan *plan : writes) {
        try {
            if (plan->remote && plan->remote->etag.isEmpty() && !lookBeforeWriting(*plan)) {
                ++m_done;
                continue;
            }
        } catch (const SyncError &error) {
            failure = error;
            // Nothing has been sent yet at this point, so all of the writes are marked, including
            // plans already looked at; their entries stay as the last run saved them.
            for (Plan *left : writes)
                unresolved.insert(left->id);
            return;
        }
        planned.append(plan);
        planWrites.append(writeFor(*plan));
        requests.append(planWrites.last().request);
    }
    const QList<DavClient::Outcome> outcomes = m_client->sendAll(requests, [this] {
        ++m_done;
        step();
    });
    for (qsizetype i = 0; i < planned.size(); ++i) {
        Plan &plan = *planned[i];
        const DavClient::Outcome &outcome = outcomes[i];
        // Tested before failure so that a write the server accepted is recorded even when an
        // earlier one failed. Otherwise the next run would meet its own write as a foreign change.
        if (!outcome.failure && taken(plan, planWrites[i], outcome.reply))
            continue;
        // After the first failure, refused writes are no longer retried but left for the next run,
        // and the first error is the one reported.
        if (outcome.failure || failure) {
            if (!failure)
                failure = outcome.failure;
            unresolved.insert(plan.id);
            continue;
        }
        try {
            if (!retry(plan, planWrites[i], outcome.reply))
                unresolved.insert(plan.id);
        } catch (const SyncError &error) {
            failure = error;
            unresolved.insert(plan.id);
        }
    }
}

// Puts the merged tasks into the data file, under its lock, re-read. A task changed here
// since this run looked at it is left for the next run: false then.
bool Run::apply(const QList<Plan> &plans)
{
    QHash<QUuid, const Plan *> byId;
    for (const Plan &plan : plans)
        byId.insert(plan.id, &plan);
    QSet<QUuid> leftForLater;
    bool changes = false;
    bool losesLocal = false;
    for (const Plan &plan : plans) {
        // With both copies present their contents are compared; otherwise the plan changes nothing
        // here only if the task is missing on both sides.
        const bool same = plan.merged && plan.local ? SyncedFields::sameTask(plan.merged->task, plan.local->task)
                                                    : plan.merged.has_value() == plan.local.has_value();
        changes = changes || !same || (plan.merged && plan.local && plan.merged->sortKey != plan.local->sortKey);
        // True when an existing local task would be altered or removed. Tasks that are merely new
        // from the server don't call for a backup.
        losesLocal = losesLocal || (!same && plan.local);
    }
    if (!changes)
        return true;
    // The server's word changes or deletes tasks here: keep the file as it was first.
    if (losesLocal)
        Backups::copyNow(m_dataPath);
    m_store.change([&](Archive &archive) {
        // Reset inside the callback, together with the count below, so that running it again would
        // start from nothing.
        leftForLater.clear();
        m_report.down = 0;
        QHash<QUuid, qint64> keys;
        QList<TodoItem> kept;
        QSet<QUuid> present;
        for (const TodoItem &task : archive.boardItems()) {
            present.insert(task.id);
            const Plan *plan = byId.value(task.id);
            // Keeps the file's version in three cases: the run has no plan for the task, the task
            // wasn't here when the board was read, or its contents have changed since. If a plan
            // exists, the task is noted for the next run.
            if (!plan || !plan->local || !SyncedFields::sameTask(task, plan->local->task)) {
                if (plan)
                    leftForLater.insert(task.id);
                if (m_localKeys.contains(task.id))
                    keys.insert(task.id, m_localKeys.value(task.id));
                kept.append(task);
                continue;
            }
            if (!plan->merged) {
                ++m_report.down;
                continue;
            }
            if (!SyncedFields::sameTask(plan->merged->task, task)) {
                ++m_report.down;
                kept.append(plan->merged->task);
            } else {
                kept.append(task);
            }
            if (plan->merged->sortKey)
                keys.insert(task.id, *plan->merged->sortKey);
        }
        // Second pass for plans whose task isn't in the file: those that had no local copy are new
        // from the server and get added.
        for (const Plan &plan : plans) {
            if (present.contains(plan.id) || !plan.merged)
                continue;
            if (plan.local) {
                // Deleted here since this run looked: that deletion is the next run's.
                leftForLater.insert(plan.id);
                continue;
            }
            ++m_report.down;
            kept.append(plan.merged->task);
            if (plan.merged->sortKey)
                keys.insert(plan.id, *plan.merged->sortKey);
        }
        // Tasks without a key (added here meanwhile) stay on top; the rest follow their keys.
        std::stable_sort(kept.begin(), kept.end(), [&keys](const TodoItem &a, const TodoItem &b) {
            // Two tasks without keys compare as equal, and the stable sort then leaves them in the
            // order they had in the file.
            const bool aKeyed = keys.contains(a.id);
            const bool bKeyed = keys.contains(b.id);
            if (aKeyed != bKeyed)
                return !aKeyed;
            return aKeyed && keys.value(a.id) < keys.value(b.id);
        });
        // Collected before kept is moved into the archive, so that items and boardOrder describe
        // the same sequence.
        QList<QUuid> order;
        order.reserve(kept.size());
        for (const TodoItem &task : std::as_const(kept))
            order.append(task.id);
        archive.items = std::move(kept);
        archive.boardOrder = std::move(order);
    });
    // Goes back to the old base for these tasks. With the merged copy as base, the next run could
    // take server changes that never arrived here for local edits and undo them. A task without an
    // earlier entry loses its new one for the same reason.
    for (const QUuid &id : std::as_const(leftForLater)) {
        qCInfo(lcSync) << "a task changed here during the sync: it goes in the next one";
        if (m_previousEntries.contains(id))
            m_state.entries.insert(id, m_previousEntries.value(id));
        else
            m_state.entries.remove(id);
    }
    return leftForLater.isEmpty();
}

SyncReport Run::execute()
{
    // Taken before the state is read and held until execute returns or throws, so no other sync
    // can change the state between load and save.
    const SyncLock lock(m_dataPath);
    m_state = SyncState::load(m_statePath);
    if (!m_state.account.isSetUp())
        throw SyncError(QStringLiteral("同步尚未设置：请运行“tuvelle-cli sync setup”，或在应用中使用“同步…”"));
    m_client = std::make_unique<DavClient>(m_state.account, m_options.password, m_options.timeoutMs);

    // This machine's side: the file as it is now, every task with its place as a sort key.
    const std::optional<QByteArray> bytes = DataFile::readBytes(m_dataPath);
    const Archive archive = DataFile::decode(m_dataPath, bytes);
    // False for a missing file, and after an incomplete run, which clears the saved hash.
    const bool fileAsLeft = bytes && SyncState::hashOf(*bytes) == m_state.dataHash;
    if (!fileAsLeft && !m_state.dataHash.isEmpty())
        qCInfo(lcSync) << "the data file changed since the last sync: comparing every task";
    // The keys both sides agreed on last time. For a board changed since, SortKeys::assign starts
    // from them: with A 1024, B 2048 and C 3072, moving C to the top gives C the key 0 and leaves
    // A and B alone.
    QHash<QUuid, qint64> baseKeys;
    for (auto it = m_state.entries.cbegin(); it != m_state.entries.cend(); ++it) {
        if (it->base.sortKey)
            baseKeys.insert(it.key(), *it->base.sortKey);
    }
    const QList<TodoItem> board = archive.boardItems();
    QList<QUuid> localOrder;
    for (const TodoItem &task : board)
        localOrder.append(task.id);
    // The file is exactly as the last complete run left it: the agreed keys are its order.
    m_localKeys = fileAsLeft ? baseKeys : SortKeys::assign(localOrder, baseKeys);
    QHash<QUuid, SyncedTask> local;
    QHash<QUuid, qsizetype> localPosition;
    for (const TodoItem &task : board) {
        // The size before insertion is the task's place from the top; it later breaks ties between
        // equal keys.
        localPosition.insert(task.id, localPosition.size());
        local.insert(task.id, SyncedTask{task, m_localKeys.contains(task.id) ? std::optional<qint64>(m_localKeys.value(task.id))
                                                                             : std::nullopt});
    }

    // The server's side: what changed since the last token, then those items.
    Listing listing = list();
    QHash<QString, QUuid> pathIds;
    for (auto it = m_state.entries.cbegin(); it != m_state.entries.cend(); ++it)
        pathIds.insert(it->path, it.key());
    QStringList toFetch;
    for (auto it = listing.changed.cbegin(); it != listing.changed.cend(); ++it) {
        const QUuid known = pathIds.value(it.key());
        // Skips items whose saved ETag still matches, so even a complete listing downloads just
        // what is new or different. An empty ETag proves nothing, so those items are fetched each
        // time they are listed.
        if (known.isNull() || m_state.entries.value(known).etag != it.value() || it.value().isEmpty())
            toFetch.append(it.key());
    }
    // Only a complete listing allows this conclusion; after a partial one it would delete tasks
    // that simply hadn't changed.
    if (listing.complete) {
        for (auto it = pathIds.cbegin(); it != pathIds.cend(); ++it) {
            if (!listing.listed.contains(it.key()))
                listing.removed.insert(it.key());
        }
    }
    m_total = int(toFetch.size());
    fetch(toFetch, listing);
    QSet<QUuid> removed;
    for (const QString &path : std::as_const(listing.removed)) {
        if (pathIds.contains(path))
            removed.insert(pathIds.value(path));
    }

    // Merge every task either side knows.
    QSet<QUuid> ids(local.keyBegin(), local.keyEnd());
    for (auto it = m_state.entries.cbegin(); it != m_state.entries.cend(); ++it)
        ids.insert(it.key());
    for (auto it = m_fetched.cbegin(); it != m_fetched.cend(); ++it)
        ids.insert(it.key());
    QList<Plan> plans;
    int localDeletes = 0;
    int remoteDeletes = 0;
    int remoteCount = 0;
    for (const QUuid &id : std::as_const(ids)) {
        Plan plan{id, {}, {}, {}, {}};
        const auto entry = m_state.entries.constFind(id);
        if (entry != m_state.entries.cend())
            plan.base = entry->base;
        if (local.contains(id))
            plan.local = local.value(id);
        // A fetched copy goes before a removal, so an item that moved to another path keeps its
        // task although the old path is gone. A known item that was neither fetched nor removed is
        // unchanged, and its copy is rebuilt from the saved entry.
        if (m_fetched.contains(id))
            plan.remote = m_fetched.value(id);
        else if (entry != m_state.entries.cend() && !removed.contains(id))
            plan.remote = RemoteItem{TaskVTodo::Read{entry->base, entry->uid, false}, entry->path, entry->etag, entry->ics};
        const std::optional<SyncedTask> remote = plan.remote ? std::optional<SyncedTask>(plan.remote->read.synced) : std::nullopt;
        plan.merged = TaskMerge::merge(plan.base, plan.local, remote);
        // Counted as merged only if both sides moved away from the base; a change on one side is
        // plain copying.
        if (plan.base && plan.local && remote && !SyncedFields::same(*plan.local, *plan.base)
            && !SyncedFields::same(*remote, *plan.base))
            ++m_report.merged;
        remoteCount += remote ? 1 : 0;
        localDeletes += !plan.merged && plan.local ? 1 : 0;
        remoteDeletes += !plan.merged && remote ? 1 : 0;
        plans.append(std::move(plan));
    }
    // A single deletion passes in any case. Deleting 2 of 4 passes as well, since 4 is not above
    // 4, while 2 of 3 asks for confirmation. The check comes before anything is written on either
    // side.
    const auto tooMany = [](int deletes, int count) { return deletes >= 2 && deletes * 2 > count; };
    if (!m_options.force && (tooMany(localDeletes, int(local.size())) || tooMany(remoteDeletes, remoteCount)))
        throw SyncNeedsForce(localDeletes, int(local.size()), remoteDeletes, remoteCount);

    // One order for everyone: keyless tasks (new on a server that keeps no order) on top.
    std::sort(plans.begin(), plans.end(), [&localPosition](const Plan &a, const Plan &b) {
        const std::optional<qint64> ka = a.merged ? a.merged->sortKey : std::nullopt;
        const std::optional<qint64> kb = b.merged ? b.merged->sortKey : std::nullopt;
        if (ka.has_value() != kb.has_value())
            return !ka.has_value();
        if (ka && *ka != *kb)
            return *ka < *kb;
        if (!ka && a.merged && b.merged && a.merged->task.createdAt != b.merged->task.createdAt)
            return a.merged->task.createdAt > b.merged->task.createdAt;
        // A task unknown here counts as position -1 and so goes above a local one with the same
        // key.
        return localPosition.value(a.id, -1) < localPosition.value(b.id, -1);
    });
    QList<QUuid> finalOrder;
    QHash<QUuid, qint64> mergedKeys;
    for (const Plan &plan : std::as_const(plans)) {
        if (!plan.merged)
            continue;
        finalOrder.append(plan.id);
        if (plan.merged->sortKey)
            mergedKeys.insert(plan.id, *plan.merged->sortKey);
    }
    // Merging can leave equal or disordered keys, and this makes them strictly increasing again.
    // With A 1024, B 2048 and C 2048 in that order, A and C keep theirs and B gets 1536.
    const QHash<QUuid, qint64> finalKeys = SortKeys::assign(finalOrder, mergedKeys);
    for (Plan &plan : plans) {
        if (plan.merged)
            plan.merged->sortKey = finalKeys.value(plan.id);
    }

    // Up: what the merge changed or removed on the server.
    QList<Plan *> writes;
    // The list holds pointers into plans, so plans must not grow or be reordered until pushAll has
    // returned.
    for (Plan &plan : plans) {
        const bool onServer = plan.remote.has_value();
        // A task that lives on is written if the server lacks it or has a different copy; a
        // deleted one only if the server still has it.
        if (plan.merged ? !onServer || !SyncedFields::same(*plan.merged, plan.remote->read.synced) : onServer)
            writes.append(&plan);
    }
    m_total += int(writes.size());
    step();
    QSet<QUuid> unresolved;
    std::optional<SyncError> failure;
    pushAll(writes, unresolved, failure);

    // Down: the merged copies into the data file, also those the server didn't take yet (the
    // next run compares them again); then the state, which records only what the server has.
    m_previousEntries = m_state.entries;
    for (const Plan &plan : std::as_const(plans)) {
        // The old entry stays, so the next run merges this task from the same base again.
        if (unresolved.contains(plan.id))
            continue;
        if (!plan.merged) {
            m_state.entries.remove(plan.id);
        } else if (plan.remote) {
            m_state.entries.insert(plan.id, SyncEntry{plan.remote->read.uid, plan.remote->path, plan.remote->etag,
                                                      plan.remote->ics, *plan.merged});
        }
    }
    // Comes before the state is saved: if writing the data file throws, the state on disk keeps
    // its old entries and the next run compares against them.
    const bool allApplied = apply(plans);
    const bool complete = !failure && unresolved.isEmpty() && allApplied;
    if (complete) {
        // The token advances only after a complete run. Otherwise the old one stays, and the
        // server lists the same changes again for the tasks left over.
        m_state.syncToken = listing.token;
        const std::optional<QByteArray> after = DataFile::readBytes(m_dataPath);
        m_state.dataHash = after ? SyncState::hashOf(*after) : QByteArray();
    } else {
        // Makes the next run derive its keys from the order in the file, as the board may not be
        // at the agreed one.
        m_state.dataHash.clear();
    }
    m_state.save(m_statePath);
    // Thrown only after saving, so the writes that did succeed are remembered.
    if (failure)
        throw *failure;
    m_report.requests = m_client->requestCount();
    return m_report;
}

} // namespace

namespace SyncRun {

SyncReport run(TodoStore &store, const SyncOptions &options)
{
    return Run(store, options).execute();
}

} // namespace SyncRun
