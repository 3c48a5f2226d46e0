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
        return a.synced.sortKey.value_or(0) < b.synced.sortKey.value_or(0);
    });
    QList<TodoItem> tasks;
    for (const TaskVTodo::Read &task : std::as_const(read))
        tasks.append(task.synced.task);
    return tasks;
}

// The first task of each id in the file; a later one with the same UID or id: tag is
// skipped, not counted as a task already here.
QList<TodoItem> firstOfEachId(const QList<TodoItem> &tasks, QStringList &skipped)
{
    QList<TodoItem> kept;
    QSet<QUuid> seen;
    for (const TodoItem &task : tasks) {
        if (seen.contains(task.id)) {
            skipped.append(QStringLiteral("task “%1” has the UID or id of a task before it in the file").arg(task.text.left(80)));
            continue;
        }
        seen.insert(task.id);
        kept.append(task);
    }
    return kept;
}

QByteArrayView withoutByteOrderMark(QByteArrayView content)
{
    return content.startsWith("\xEF\xBB\xBF") ? content.sliced(3) : content;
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
    const QHash<QUuid, qint64> keys = SortKeys::assign(order, {});
    QList<TaskVTodo::Read> calendar;
    for (const TodoItem &task : tasks)
        calendar.append({SyncedTask{task, keys.value(task.id)}, RemoteUid::forTask(task.id), false});
    return TaskVTodo::writeCalendar(calendar, now);
}

Format recognise(const QByteArray &content)
{
    QByteArrayView text = withoutByteOrderMark(content);
    while (!text.isEmpty() && QChar::isSpace(uchar(text.front())))
        text = text.sliced(1);
    // Names in iCalendar are case-insensitive.
    const QByteArray start = text.first(std::min<qsizetype>(text.size(), 15)).toByteArray().toUpper();
    return start.startsWith("BEGIN:VCALENDAR") || start.startsWith("BEGIN:VTODO") ? Format::ics : Format::todoTxt;
}

ImportResult import(TodoStore &store, const QByteArray &content, Instant now)
{
    if (content.size() > maxImportBytes)
        throw SyncError(QStringLiteral("文件太大，无法导入（%1 MB）"), {QString::number(content.size() >> 20)});
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(content);
    Q_UNUSED(decoded);
    if (utf8.hasError() || content.contains('\0'))
        throw SyncError(QStringLiteral("这个文件既不是 iCalendar 文件，也不是 todo.txt 文本"));

    // Editors on some systems start a UTF-8 file with a byte order mark; it is no part of
    // the first line.
    const QByteArray text = withoutByteOrderMark(content).toByteArray();
    const Format format = recognise(text);
    if (format == Format::ics) {
        switch (TaskVTodo::shapeOf(text)) {
        case TaskVTodo::Shape::readable:
            break;
        case TaskVTodo::Shape::cutShort:
            throw SyncError(QStringLiteral("这个日历文件不完整：它在一个组件的中途结束"));
        case TaskVTodo::Shape::nestedTooDeep:
            throw SyncError(QStringLiteral("这个日历文件的嵌套超过 %1 层"), {QString::number(TaskVTodo::deepestNesting)});
        }
    }
    ImportResult result;
    const QList<TodoItem> incoming = firstOfEachId(
        format == Format::ics ? readCalendar(text, result.skipped) : TodoTxt::read(text, now, result.skipped),
        result.skipped);
    if (incoming.isEmpty())
        return result;
    store.change([&](Archive &archive) {
        result.added = 0;
        result.alreadyThere = 0;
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
            archive.items.append(task);
            fresh.append(task.id);
            ++result.added;
        }
        // Nothing new leaves the file as it is, without a board order it didn't have.
        if (fresh.isEmpty())
            return;
        QList<QUuid> order = fresh;
        for (const TodoItem &task : board)
            order.append(task.id);
        archive.boardOrder = std::move(order);
    });
    return result;
}

} // namespace TaskExchange
