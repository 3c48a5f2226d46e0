/*
 * Answers Qt's translation lookups from the catalogue in the current language. The constructor
 * hooks the object into the application twice, as translator and as event filter, and ties the
 * language's `changed` signal to the engine's retranslate.
 */
#include "language/NoteTranslator.h"

#include "Language/Localization.h"
#include "Language/NoteLanguage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>

NoteTranslator::NoteTranslator(NoteLanguage &language, QQmlEngine &engine)
    : QTranslator(&engine), m_language(language)
{
    QCoreApplication::installTranslator(this);
    // The system's language arrives as an event to the application.
    QCoreApplication::instance()->installEventFilter(this);
    connect(&m_language, &NoteLanguage::changed, &engine, &QQmlEngine::retranslate);
}

NoteTranslator::~NoteTranslator()
{
    QCoreApplication::removeTranslator(this);
}

QString NoteTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    const QString key = QString::fromUtf8(sourceText);
    if (!Localization::messages().contains(QStringView(key)))
        return QString();
    return Localization::text(key, m_language.current());
}

bool NoteTranslator::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees events bound for other objects too, so the receiver
    // is checked as well as the type. The event is then passed on, not swallowed.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        m_language.systemLanguagesChanged();
    return QTranslator::eventFilter(watched, event);
}
