/*
 * Converts language choices to and from stored text, names and ICU locales. rawValue() is the
 * base: fromRawValue() searches by it, localeIdentifier() returns it for concrete languages, and
 * matching() compares it with the language code that icuLocale() parses out of an identifier.
 */
#include "Language/LanguageChoice.h"

namespace Language {

QString rawValue(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::system:
        return QStringLiteral("system");
    case LanguageChoice::zhHans:
        return QStringLiteral("zh-Hans");
    case LanguageChoice::ko:
        return QStringLiteral("ko");
    case LanguageChoice::en:
        return QStringLiteral("en");
    case LanguageChoice::ja:
        return QStringLiteral("ja");
    case LanguageChoice::pt:
        return QStringLiteral("pt");
    case LanguageChoice::fr:
        return QStringLiteral("fr");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new language is left out.
    return QStringLiteral("system");
}

QString nativeName(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::system:
        return QStringLiteral("System");
    case LanguageChoice::zhHans:
        return QStringLiteral("简体中文");
    case LanguageChoice::ko:
        return QStringLiteral("한국어");
    case LanguageChoice::en:
        return QStringLiteral("English");
    case LanguageChoice::ja:
        return QStringLiteral("日本語");
    case LanguageChoice::pt:
        return QStringLiteral("Português");
    case LanguageChoice::fr:
        return QStringLiteral("Français");
    }
    return QStringLiteral("System");
}

QString localeIdentifier(LanguageChoice choice)
{
    return choice == LanguageChoice::system ? QString() : rawValue(choice);
}

std::optional<LanguageChoice> fromRawValue(QStringView raw)
{
    for (LanguageChoice choice : allCases) {
        if (raw == rawValue(choice))
            return choice;
    }
    return std::nullopt;
}

std::optional<LanguageChoice> matching(const QString &identifier)
{
    // Region and script drop out here: fr-CA becomes fr, zh-Hant-TW becomes zh.
    const QString code = QString::fromLatin1(icuLocale(identifier).getLanguage());
    for (LanguageChoice choice : allCases) {
        // Every Chinese variant, Traditional included, reads the Simplified interface best.
        const QString own = choice == LanguageChoice::zhHans ? QStringLiteral("zh") : rawValue(choice);
        // system is skipped because it names no language, so a result is always a concrete one.
        if (choice != LanguageChoice::system && code == own)
            return choice;
    }
    return std::nullopt;
}

icu::Locale icuLocale(const QString &identifier)
{
    const QByteArray name = identifier.toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name.constData(), status);
    // A name with an underscore such as pt_BR is not a well-formed tag, so it is parsed by the
    // constructor for ICU names instead.
    if (U_FAILURE(status) || locale.isBogus())
        return icu::Locale(name.constData());
    return locale;
}

} // namespace Language
