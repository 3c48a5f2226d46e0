#pragma once

#include "Instant.h"
#include "Language/LanguageChoice.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <unicode/locid.h>

// The display language of the whole interface and the one place that turns catalogue keys,
// dates, deadlines and errors into text in that language. One lives for the whole process.
class NoteLanguage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selection READ selectionRawValue WRITE setSelectionRawValue NOTIFY changed)
    Q_PROPERTY(QString current READ currentRawValue NOTIFY changed)

public:
    // `preferredLanguages` is asked anew on every use, so following the system picks up a
    // change of the user's languages without a restart; an empty function means the
    // platform's own list.
    NoteLanguage(QSettings &defaults, std::function<QStringList()> preferredLanguages,
                 QObject *parent = nullptr);
    // A language chosen for this process alone: the selection lives in memory and no change
    // to it is ever stored.
    NoteLanguage(LanguageChoice selection, std::function<QStringList()> preferredLanguages,
                 QObject *parent = nullptr);

    LanguageChoice selection() const;
    // Stores the choice under "language" on every assignment, the same value included (in
    // memory only for a language chosen for this process).
    void setSelection(LanguageChoice selection);
    QString selectionRawValue() const;
    // Text that is no raw value changes nothing.
    void setSelectionRawValue(const QString &raw);

    // The system's languages changed: an interface that follows them is re-worded.
    void systemLanguagesChanged();

    // The concrete language in use: the selection, else the first preferred language the
    // interface speaks, else English.
    LanguageChoice current() const;
    QString currentRawValue() const;
    // The locale for dates: the first preferred identifier of the current language exactly
    // as reported (fr-CA keeps Canadian conventions), else the language's own.
    icu::Locale locale() const;

    Q_INVOKABLE QString t(const QString &key) const;
    // t(key) with every "%@" replaced by `argument`.
    Q_INVOKABLE QString format(const QString &key, const QString &argument) const;
    QString date(Instant instant, bool time) const;
    QString deadline(Instant dueAt, Instant now) const;
    // One line for any error; the details a storage failure carries are never shown, while a
    // worded error (a sync's reason) shows its own line with what it names.
    QString error(const std::exception &error) const;
    // The catalogue key of the line for a storage failure or an unforeseen one (UTF-8), for
    // callers that translate it themselves.
    static const char *errorKey(const std::exception &error);

signals:
    void willChange(); // before a new selection is stored
    void changed();    // after it is stored

private:
    QStringList preferredLanguages() const;

    QSettings *m_defaults = nullptr; // none: the selection is not stored
    std::function<QStringList()> m_preferredLanguages;
    LanguageChoice m_selection = LanguageChoice::system;
};
