/*
 * Decides which language the interface speaks and words texts, dates, deadlines and errors in it.
 * The selection may be system; current() resolves it against the preferred languages on each call,
 * and the wording methods all go through that result. A change of selection is framed by
 * willChange and changed, so listeners know when to ask again.
 */
#include "Language/NoteLanguage.h"

#include "Language/Deadline.h"
#include "Language/Localization.h"
#include "Language/LocalizedDate.h"
#include "Language/WordedError.h"
#include "Storage/StorageError.h"

#include <QLocale>

namespace {

const QString settingsKey = QStringLiteral("language");

} // namespace

const char *NoteLanguage::errorKey(const std::exception &error)
{
    const auto *storage = dynamic_cast<const StorageError *>(&error);
    if (!storage)
        return "操作失败，请重试。";
    switch (storage->kind()) {
    case StorageError::Case::read:
        return "无法读取便签数据，原始文件已保留。";
    case StorageError::Case::write:
        return "未能保存这次更改，请检查可用空间和文件权限后重试。";
    case StorageError::Case::emptyText:
        return "请先写下待办内容。";
    case StorageError::Case::missingItem:
        return "这条待办已不存在。";
    case StorageError::Case::unsupportedVersion:
        return "便签数据来自更新的版本，请升级应用后再打开。";
    case StorageError::Case::duplicateID:
        return "便签数据中有重复记录，原始文件已保留。";
    }
    return "操作失败，请重试。";
}

// The settings object is kept by pointer and must outlive this one. A missing or unknown stored
// value reads as system.
NoteLanguage::NoteLanguage(QSettings &defaults, std::function<QStringList()> preferredLanguages,
                           QObject *parent)
    : QObject(parent), m_defaults(&defaults), m_preferredLanguages(std::move(preferredLanguages))
{
    m_selection = Language::fromRawValue(m_defaults->value(settingsKey).toString())
                      .value_or(LanguageChoice::system);
}

NoteLanguage::NoteLanguage(LanguageChoice selection, std::function<QStringList()> preferredLanguages,
                           QObject *parent)
    : QObject(parent), m_preferredLanguages(std::move(preferredLanguages)), m_selection(selection)
{
}

LanguageChoice NoteLanguage::selection() const
{
    return m_selection;
}

void NoteLanguage::setSelection(LanguageChoice selection)
{
    // Emitted before the assignment, so a directly connected slot still reads the old selection;
    // by the time of changed, the member and any settings hold the new one.
    emit willChange();
    m_selection = selection;
    if (m_defaults)
        m_defaults->setValue(settingsKey, Language::rawValue(selection));
    emit changed();
}

QString NoteLanguage::selectionRawValue() const
{
    return Language::rawValue(m_selection);
}

void NoteLanguage::setSelectionRawValue(const QString &raw)
{
    // Unknown text leaves the selection alone and emits nothing.
    if (const auto choice = Language::fromRawValue(raw))
        setSelection(*choice);
}

void NoteLanguage::systemLanguagesChanged()
{
    if (m_selection != LanguageChoice::system)
        return;
    emit willChange();
    emit changed();
}

LanguageChoice NoteLanguage::current() const
{
    if (m_selection != LanguageChoice::system)
        return m_selection;
    // The user's order decides: with de-DE, fr-CA, en-US the first has no match and the result is
    // fr.
    for (const QString &identifier : preferredLanguages()) {
        if (const auto choice = Language::matching(identifier))
            return *choice;
    }
    return LanguageChoice::en;
}

QString NoteLanguage::currentRawValue() const
{
    return Language::rawValue(current());
}

icu::Locale NoteLanguage::locale() const
{
    const LanguageChoice language = current();
    for (const QString &identifier : preferredLanguages()) {
        // Keeps the region of the user's own entry: with Portuguese current and pt-BR in the list,
        // the locale is pt-BR; with no Portuguese entry it falls back to plain pt.
        if (Language::matching(identifier) == language)
            return Language::icuLocale(identifier);
    }
    return Language::icuLocale(Language::localeIdentifier(language));
}

QStringList NoteLanguage::preferredLanguages() const
{
    return m_preferredLanguages ? m_preferredLanguages() : QLocale::system().uiLanguages();
}

QString NoteLanguage::t(const QString &key) const
{
    return Localization::text(key, current());
}

QString NoteLanguage::format(const QString &key, const QString &argument) const
{
    // Every %@ gets the same argument, and a %@ inside the argument is not expanded again.
    return t(key).replace(QStringLiteral("%@"), argument);
}

QString NoteLanguage::date(Instant instant, bool time) const
{
    return localizedDate(instant, time, locale());
}

QString NoteLanguage::deadline(Instant dueAt, Instant now) const
{
    return Deadline::label(dueAt, now, current());
}

QString NoteLanguage::error(const std::exception &error) const
{
    // Tried first, since such an error brings its own wording; the others are shown through a
    // catalogue key.
    if (const auto *worded = dynamic_cast<const WordedError *>(&error))
        return worded->text(current());
    return t(QString::fromUtf8(errorKey(error)));
}
