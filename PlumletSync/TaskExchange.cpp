#include "TaskExchange.h"

#include "RemoteUid.h"
#include "SortKeys.h"
#include "SyncError.h"
#include "TaskVTodo.h"
#include "TodoStore.h"
#include "TodoTxt.h"

#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace {

QList<TodoItem> readCalendar(const QByteArray &content, QStringList &skipped)
{
    QList<TaskVTodo::Read> read = TaskVTodo::readAll(content, skipped);
    // A file from a client that keeps a manual order lists its tasks in that order.
    std::stable_sort(read.begin(), read.end(), [](const TaskVTodo::Read &a, const TaskVTodo::Read &b) {
        // Tasks without a key count as 0. The stable sort keeps equal keys in file order, so a
        // file with no keys isn't reordered.
        return a.synced.sortKey.value_or(0) < b.synced.sortKey.value_or(0);
    });
    QList<TodoItem> tasks;
    for (const TaskVTodo::Read &task : std::as_const(read))
        tasks.append(task.synced.task);
    return tasks;
}

} // namespace

namespace TaskExchange {

QByteArray write(const QList<TodoItem> &tasks, Format format, Instant now)
{
    if (format == Format::todoTxt)
        return TodoTxt::write(tasks);
    QList<QUuid> order;
    for (const TodoItem &task : tasks)
        order.append(task.id);
    // Keys are assigned from the list's order, which lets readCalendar() restore it on import.
    const QHash<QUuid, qint64> keys = SortKeys::assign(order, {});
    QList<TaskVTodo::Read> calendar;
    for (const TodoItem &task : tasks)
        calendar.append({SyncedTask{task, keys.value(task.id)}, RemoteUid::forTask(task.id), false});
    return TaskVTodo::writeCalendar(calendar, now);
}

Format recognise(const QByteArray &content)
{
    return content.trimmed().startsWith("BEGIN:VCALENDAR") || content.trimmed().startsWith("BEGIN:VTODO")
        ? Format::ics
        : Format::todoTxt;
}

ImportResult import(TodoStore &store, const QByteArray &content, Instant now)
{
    if (content.size() > maxImportBytes)
        throw SyncError(QStringLiteral("文件太大，无法导入（%1 MB）"), {QString::number(content.size() >> 20)});
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString is what runs the conversion, so hasError() has a result to report;
    // the text itself isn't needed. Stateless makes a character cut off at the end count as an
    // error.
    const QString decoded = utf8.decode(content);
    Q_UNUSED(decoded);
    if (utf8.hasError() || content.contains('\0'))
        throw SyncError(QStringLiteral("这个文件既不是 iCalendar 文件，也不是 todo.txt 文本"));

    ImportResult result;
    const QList<TodoItem> incoming = recognise(content) == Format::ics ? readCalendar(content, result.skipped)
                                                                       : TodoTxt::read(content, now, result.skipped);
    if (incoming.isEmpty())
        return result;
    store.change([&](Archive &archive) {
        // Counted from zero on each call, so a repeated call can't count twice.
        result.added = 0;
        result.alreadyThere = 0;
        // Taken before the new tasks are appended, so they can't appear twice in the order.
        const QList<TodoItem> board = archive.boardItems();
        QSet<QUuid> present;
        for (const TodoItem &task : std::as_const(archive.items))
            present.insert(task.id);
        QList<QUuid> fresh;
        for (const TodoItem &task : incoming) {
            if (present.contains(task.id)) {
                ++result.alreadyThere;
                continue;
            }
            // A second copy within the same file then counts as already there: A, A adds one and
            // reports one.
            present.insert(task.id);
            archive.items.append(task);
            fresh.append(task.id);
            ++result.added;
        }
        // New tasks A, B on a board of X, Y give A, B, X, Y.
        QList<QUuid> order = fresh;
        for (const TodoItem &task : board)
            order.append(task.id);
        archive.boardOrder = std::move(order);
    });
    return result;
}

} // namespace TaskExchange
