#include "reminders/Reminders.h"

#include "Language/NoteLanguage.h"
#include "Storage/StorageError.h"
#include "TodoStore.h"
#include "Uuid.h"
#include "reminders/NotificationService.h"
#include "reminders/ReminderLog.h"
#include "reminders/ReminderPlan.h"

#include <algorithm>
#include <cmath>

namespace {

const QString leadKey = QStringLiteral("reminderLead");
const QString overdueTag = QStringLiteral("overdue");
constexpr int leadOptions[] = {0, 5, 15, 30, 60};

// The monotonic clock behind timers stands still while the machine sleeps, so a long wait
// could end long after its moment. Waking at least this often bounds that delay.
constexpr qint64 longestWaitMilliseconds = 60000;

// How many overdue tasks the summary names before it stops.
constexpr qsizetype namedInSummary = 5;

} // namespace

Reminders::Reminders(TodoStore &store, NoteLanguage &language, QSettings &settings, NotificationService &service,
                     Clock clock, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_language(language),
      m_settings(settings),
      m_service(service),
      m_clock(std::move(clock)),
      m_shown(ShownReminders::pathBeside(settings.fileName()))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Reminders::check);
    // Looked at once control is back in the event loop, so a burst of changes is one look.
    connect(&m_store, &TodoStore::changed, this, [this] { m_timer.start(0); });
    connect(&m_service, &NotificationService::actionInvoked, this, &Reminders::act);
}

int Reminders::leadMinutes() const
{
    const int stored = m_settings.value(leadKey, 0).toInt();
    return std::find(std::begin(leadOptions), std::end(leadOptions), stored) != std::end(leadOptions) ? stored : 0;
}

void Reminders::setLeadMinutes(int minutes)
{
    if (std::find(std::begin(leadOptions), std::end(leadOptions), minutes) == std::end(leadOptions)
        || minutes == leadMinutes())
        return;
    m_settings.setValue(leadKey, minutes);
    emit leadMinutesChanged();
    check();
}

QVariantList Reminders::leadChoices()
{
    return QVariantList(std::begin(leadOptions), std::end(leadOptions));
}

void Reminders::check()
{
    const Instant now = m_clock();
    const QList<TodoItem> &pending = m_store.pendingItems();
    const ReminderPlan::Outcome outcome =
        ReminderPlan::check(pending, now, Seconds(60.0 * leadMinutes()), m_shown.keys() | m_dropped);
    for (const ReminderPlan::Due &due : outcome.onTime)
        notifyOne(due, now);
    if (outcome.overdue.size() == 1)
        notifyOne({outcome.overdue.first(), false}, now);
    else if (outcome.overdue.size() > 1)
        notifyOverdue(outcome.overdue);

    QSet<QString> shown = m_shown.keys() | outcome.handled;
    // Deleted or re-dated tasks drop out of the record; lists kept on screen after a failed
    // read may not be the whole truth, so nothing is dropped then.
    if (!m_store.loadIssue()) {
        const QSet<QString> live = ReminderPlan::stillLive(shown, m_store.items());
        m_dropped |= shown - live;
        shown = live;
    }
    m_shown.replace(shown);

    if (!outcome.next) {
        m_timer.stop();
        return;
    }
    const double wait = std::ceil((secondsSince1970(*outcome.next) - secondsSince1970(now)) * 1000.0);
    m_timer.start(int(std::clamp<double>(wait, 0, longestWaitMilliseconds)));
}

void Reminders::notifyOne(const ReminderPlan::Due &due, Instant now)
{
    const TodoItem &task = due.task;
    Notice notice;
    notice.tag = QString::fromLatin1(Uuid::canonicalText(task.id));
    notice.summary = task.text;
    notice.body = m_language.date(*task.dueAt, true);
    if (due.early)
        notice.body = m_language.deadline(*task.dueAt, now) + QStringLiteral(" · ") + notice.body;
    notice.actions = {QStringLiteral("complete"), m_language.t(QStringLiteral("标记完成")), QStringLiteral("open"),
                      m_language.t(QStringLiteral("打开"))};
    notice.critical = task.priority == TodoPriority::high;
    m_service.notify(notice);
}

void Reminders::notifyOverdue(const QList<TodoItem> &tasks)
{
    Notice notice;
    notice.tag = overdueTag;
    notice.summary = m_language.format(QStringLiteral("%@ 项待办已逾期"), QString::number(tasks.size()));
    QStringList named;
    for (qsizetype i = 0; i < std::min(tasks.size(), namedInSummary); ++i)
        named.append(tasks[i].text);
    if (tasks.size() > namedInSummary)
        named.append(QStringLiteral("…"));
    notice.body = named.join(u'\n');
    notice.actions = {QStringLiteral("open"), m_language.t(QStringLiteral("打开"))};
    notice.critical = std::any_of(tasks.cbegin(), tasks.cend(),
                                  [](const TodoItem &task) { return task.priority == TodoPriority::high; });
    m_service.notify(notice);
}

void Reminders::act(const QString &tag, const QString &action)
{
    if (tag == overdueTag) {
        emit showRequested();
        return;
    }
    const std::optional<QUuid> id = Uuid::fromCanonical(tag.toStdString());
    if (!id)
        return;
    if (action != QLatin1String("complete")) {
        emit openRequested(*id);
        return;
    }
    try {
        m_store.setCompleted(*id, true);
    } catch (const StorageError &error) {
        // Shown where the user can act on it: the task in the window.
        qCInfo(reminderLog) << "completing from a reminder failed:" << error.description();
        emit openRequested(*id);
    }
}
