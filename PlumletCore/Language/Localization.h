#pragma once

#include "Language/LanguageChoice.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <span>

// The texts of one catalogue entry in the five languages besides its Chinese key.
struct Translation {
    QStringView en;
    QStringView ko;
    QStringView ja;
    QStringView pt;
    QStringView fr;
};

// Every visible text is written in the code as its Simplified Chinese text; this catalogue
// maps that text to the other five languages. It is fixed at build time.
namespace Localization {

struct Entry {
    QStringView key;
    Translation translation;
};

// The catalogue as written, in its fixed order.
std::span<const Entry> entries();

// Texts of features beyond the catalogue, keyed and translated the same way; looked up
// together with it. Kept apart so the catalogue stays exactly as given.
std::span<const Entry> extensions();

// The catalogue and its extensions by key, built once on first use. A key written twice
// (in either table) stops the process.
const QHash<QStringView, Translation> &messages();

// The text to show for `key` in `language`; a key outside the catalogue comes back
// unchanged in every language, and `system` reads as English for direct callers.
QString text(const QString &key, LanguageChoice language);

} // namespace Localization
