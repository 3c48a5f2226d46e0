/*
 * Gives QML the language choice and locale-aware wording, mostly by converting seconds to instants
 * and handing them to NoteLanguage. The language's `changed` signal is forwarded as this object's
 * own, so bindings on `selection` and `current` follow it. Only the percent formatter is cached
 * here.
 */
#include "language/Wording.h"

#include "Language/LanguageChoice.h"
#include "Language/NoteLanguage.h"
#include "language/NoteTranslator.h"

#include <QQmlEngine>
#include <unicode/numfmt.h>

namespace {

constexpr double secondsPerDay = 86400;

} // namespace

Wording::Wording(NoteLanguage &language, QObject *parent) : QObject(parent), m_language(language)
{
    connect(&m_language, &NoteLanguage::changed, this, &Wording::changed);
}

Wording::~Wording() = default;

Wording *Wording::create(QQmlEngine *engine, QJSEngine *)
{
    // The translator makes itself a direct child of its engine, so it must exist before QML first
    // asks for this singleton; otherwise the process ends here.
    const auto *translator = engine->findChild<NoteTranslator *>(QString(), Qt::FindDirectChildrenOnly);
    if (!translator)
        qFatal("Wording: the engine has no NoteTranslator");
    return new Wording(translator->language());
}

QString Wording::selection() const
{
    return m_language.selectionRawValue();
}

void Wording::setSelection(const QString &rawValue)
{
    m_language.setSelectionRawValue(rawValue);
}

QString Wording::current() const
{
    return m_language.currentRawValue();
}

QVariantList Wording::choices() const
{
    QVariantList choices;
    for (LanguageChoice choice : Language::allCases) {
        choices.append(QVariantMap{{QStringLiteral("raw"), Language::rawValue(choice)},
                                   {QStringLiteral("nativeName"), Language::nativeName(choice)}});
    }
    return choices;
}

QString Wording::format(const QString &text, const QString &argument)
{
    // replace() edits in place, so it works on a copy: "Due %@" with "Friday" gives "Due Friday".
    return QString(text).replace(QStringLiteral("%@"), argument);
}

QString Wording::date(double seconds, bool time) const
{
    return m_language.date(instantFromSeconds(seconds), time);
}

QString Wording::deadline(double dueSeconds, double nowSeconds) const
{
    return m_language.deadline(instantFromSeconds(dueSeconds), instantFromSeconds(nowSeconds));
}

bool Wording::dueSoon(double dueSeconds, double nowSeconds)
{
    // An overdue deadline gives a negative difference and counts as soon. With now at 10000, a due
    // time of 96399 is soon and 96400, exactly a day away, is not.
    return dueSeconds - nowSeconds < secondsPerDay;
}

QString Wording::percent(double fraction) const
{
    // Built again only when the locale differs from the one it was built for, whichever
    // of the language's listeners runs first.
    const icu::Locale locale = m_language.locale();
    if (!m_percent || m_percentLocale != locale) {
        UErrorCode status = U_ZERO_ERROR;
        m_percent.reset(icu::NumberFormat::createPercentInstance(locale, status));
        if (U_FAILURE(status))
            m_percent.reset();
        else
            m_percent->setMaximumFractionDigits(0);
        m_percentLocale = locale;
    }
    // Without an ICU formatter the number is rounded by hand: 0.756 gives "76%". As m_percent
    // stays empty, the next call tries to build one again.
    if (!m_percent)
        return QString::number(qRound(fraction * 100)) + QLatin1Char('%');
    icu::UnicodeString text;
    m_percent->format(fraction, text);
    // Both strings hold UTF-16, so the units are copied as they are. The length is passed because
    // the buffer need not end in a null.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
