#include "Language/WordedError.h"

#include "Language/Localization.h"

namespace {

// One pass over the pattern, so an argument holding "%2" (a URL, a calendar's name) stays
// as it is, unlike chained QString::arg calls.
QString filled(const QString &pattern, const QStringList &arguments)
{
    QString result;
    result.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar next = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
        const qsizetype index = next.unicode() - u'1';
        if (pattern.at(i) == u'%' && index >= 0 && index < qMin<qsizetype>(arguments.size(), 9)) {
            result += arguments.at(index);
            ++i;
            continue;
        }
        result += pattern.at(i);
    }
    return result;
}

} // namespace

WordedError::WordedError(const QString &key, const QStringList &arguments)
    : std::runtime_error(filled(Localization::text(key, LanguageChoice::en), arguments).toStdString()),
      m_key(key),
      m_arguments(arguments)
{
}

QString WordedError::text(LanguageChoice language) const
{
    return filled(Localization::text(m_key, language), m_arguments);
}
