#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <unicode/locid.h>

// The display language the user picked, or `system` to follow the preferred languages.
enum class LanguageChoice { system, zhHans, ko, en, ja, pt, fr };

namespace Language {

// The order the language picker lists them in.
inline constexpr std::array<LanguageChoice, 7> allCases{
    LanguageChoice::system, LanguageChoice::zhHans, LanguageChoice::ko, LanguageChoice::en,
    LanguageChoice::ja,     LanguageChoice::pt,     LanguageChoice::fr};

// The text stored in the settings and used as the choice's id ("zh-Hans", "system", ...).
QString rawValue(LanguageChoice choice);

// The language's name in itself, as the picker shows it.
QString nativeName(LanguageChoice choice);

// The locale a concrete language falls back to when no preferred language gives a better
// one; empty for `system`, which has no locale of its own.
QString localeIdentifier(LanguageChoice choice);

// Exact, case-sensitive match of the raw value; any other text is no choice.
std::optional<LanguageChoice> fromRawValue(QStringView raw);

// The concrete language an identifier such as "fr-CA" or "zh-Hant-TW" stands for, judged by
// its primary language subtag alone; none for languages the interface doesn't speak.
std::optional<LanguageChoice> matching(const QString &identifier);

// An ICU locale for an identifier as the platform reports it: BCP 47 tags ("fr-CA") as well
// as ICU/POSIX names ("pt_BR").
icu::Locale icuLocale(const QString &identifier);

} // namespace Language
