#include "board/ErrorAlertModel.h"

#include "Language/NoteLanguage.h"

ErrorAlertModel::ErrorAlertModel(NoteLanguage &language, QObject *parent) : QObject(parent)
{
    // A line on show is worded anew in the new language.
    connect(&language, &NoteLanguage::changed, this, [this] {
        if (m_key)
            emit textChanged();
    });
}

QString ErrorAlertModel::text() const
{
    return m_key ? tr(m_key) : QString();
}

void ErrorAlertModel::dismiss()
{
    if (!m_key)
        return;
    m_key = nullptr;
    emit textChanged();
}

void ErrorAlertModel::report(const std::exception &error)
{
    m_key = NoteLanguage::errorKey(error);
    emit textChanged();
}
