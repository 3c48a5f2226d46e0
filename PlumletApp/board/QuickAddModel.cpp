/*
 * Keeps the draft behind the quick-add field and turns it into a stored task. Text set from the
 * view goes into the draft, whose recognised deadline feeds the hint; add() stores it through the
 * alert's attempt() and then starts afresh.
 */
#include "board/QuickAddModel.h"

#include "board/ErrorAlertModel.h"
#include "Language/NoteLanguage.h"
#include "TodoStore.h"

QuickAddModel::QuickAddModel(TodoStore &store, ErrorAlertModel &alert, NoteLanguage &language, Clock clock,
                             QObject *parent)
    : QObject(parent), m_store(store), m_alert(alert), m_language(language), m_clock(std::move(clock)),
      m_draft(m_clock)
{
    // The hint is worded in the display language.
    connect(&m_language, &NoteLanguage::changed, this, &QuickAddModel::draftChanged);
}

QString QuickAddModel::hint() const
{
    // The view gets an empty hint when no deadline was recognised.
    if (!m_draft.hasDeadline())
        return QString();
    return m_language.format(QStringLiteral("识别到截止时间：%@"), m_language.date(m_draft.deadline(), true));
}

void QuickAddModel::setText(const QString &text)
{
    if (text == m_draft.text())
        return;
    m_draft.setText(text);
    emit draftChanged();
}

void QuickAddModel::add()
{
    // Text of spaces alone counts as blank.
    if (m_draft.text().trimmed().isEmpty()) {
        setTyping(true);
        return;
    }
    const std::optional<Instant> dueAt = m_draft.deadlineForSaving(m_clock());
    // A failed store call returns before clear(), so the typed text is kept for another try.
    if (!m_alert.attempt([&] { m_store.add(m_draft.text(), TodoPriority::normal, dueAt); }))
        return;
    clear();
    setTyping(true);
}

void QuickAddModel::clear()
{
    m_draft = NoteDraft(m_clock);
    emit draftChanged();
}

void QuickAddModel::setTyping(bool typing)
{
    if (typing == m_typing)
        return;
    m_typing = typing;
    emit typingChanged();
}
