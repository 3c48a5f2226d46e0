#include "language/Wording.h"

#include "Language/LanguageChoice.h"
#include "Language/NoteLanguage.h"

#include <unicode/numfmt.h>

Wording::Wording(NoteLanguage &language, QObject *parent) : QObject(parent), m_language(language)
{
    rebuildPercentFormat();
    connect(&m_language, &NoteLanguage::changed, this, [this] {
        rebuildPercentFormat();
        emit changed();
    });
}

Wording::~Wording() = default;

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

QString Wording::t(const QString &key) const
{
    return m_language.t(key);
}

QString Wording::format(const QString &key, const QString &argument) const
{
    return m_language.format(key, argument);
}

QString Wording::date(double seconds, bool time) const
{
    return m_language.date(instantFromSeconds(seconds), time);
}

QString Wording::deadline(double dueSeconds, double nowSeconds) const
{
    return m_language.deadline(instantFromSeconds(dueSeconds), instantFromSeconds(nowSeconds));
}

QString Wording::percent(double fraction) const
{
    if (!m_percent)
        return QString::number(qRound(fraction * 100)) + QLatin1Char('%');
    icu::UnicodeString text;
    m_percent->format(fraction, text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

void Wording::rebuildPercentFormat()
{
    UErrorCode status = U_ZERO_ERROR;
    m_percent.reset(icu::NumberFormat::createPercentInstance(m_language.locale(), status));
    if (U_FAILURE(status))
        m_percent.reset();
    else
        m_percent->setMaximumFractionDigits(0);
}
