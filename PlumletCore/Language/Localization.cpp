/*
 * Merges both tables into one hash on first use and answers text lookups from it. The map holds
 * views, not copies, so the characters the tables point to must last as long as the process.
 */
#include "Language/Localization.h"

#include <QtGlobal>

namespace Localization {

const QHash<QStringView, Translation> &messages()
{
    // A function-local static: concurrent first lookups still build the map only once.
    static const QHash<QStringView, Translation> map = [] {
        QHash<QStringView, Translation> built;
        built.reserve(qsizetype(entries().size() + extensions().size()));
        for (std::span<const Entry> table : {entries(), extensions()}) {
            for (const Entry &entry : table) {
                // Checked first because insert() would silently replace the earlier translation.
                if (built.contains(entry.key))
                    qFatal("Localization: duplicate catalogue key \"%s\"", qPrintable(entry.key.toString()));
                built.insert(entry.key, entry.translation);
            }
        }
        return built;
    }();
    return map;
}

QString text(const QString &key, LanguageChoice language)
{
    // The view borrows the caller's string for the lookup only; nothing stores it.
    const auto found = messages().constFind(QStringView(key));
    if (found == messages().cend())
        return key;
    const Translation &translation = *found;
    switch (language) {
    // The key is itself the Simplified Chinese text, so Translation has no field for it.
    case LanguageChoice::zhHans:
        return key;
    case LanguageChoice::ko:
        return translation.ko.toString();
    case LanguageChoice::ja:
        return translation.ja.toString();
    case LanguageChoice::pt:
        return translation.pt.toString();
    case LanguageChoice::fr:
        return translation.fr.toString();
    case LanguageChoice::en:
    case LanguageChoice::system:
        return translation.en.toString();
    }
    return translation.en.toString();
}

} // namespace Localization
