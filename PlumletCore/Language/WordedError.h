#pragma once

// A failure whose line for the user is a catalogue text with values put into it. It keeps the
// key and the values rather than a finished sentence, so the line is worded in the language
// chosen when it is shown, also after the user switches language.
#include "Language/LanguageChoice.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

class WordedError : public std::runtime_error {
public:
    // `key` is a catalogue key (Simplified Chinese) with %1 … %9 where `arguments` go, in any
    // order a language needs. Arguments are put in as they are and never read as placeholders.
    // `what()` is the English line.
    explicit WordedError(const QString &key, const QStringList &arguments = {});

    // The line in `language`; `system` reads as English, as the catalogue does.
    QString text(LanguageChoice language) const;

private:
    QString m_key;
    QStringList m_arguments;
};
