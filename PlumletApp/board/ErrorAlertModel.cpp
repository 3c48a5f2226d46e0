/*
 * Keeps the wording of the latest failure: report() replaces any earlier text, dismiss() empties
 * it and stays silent when there is none.
 */
#include "board/ErrorAlertModel.h"

#include "Language/NoteLanguage.h"

ErrorAlertModel::ErrorAlertModel(NoteLanguage &language, QObject *parent)
    : QObject(parent), m_language(language)
{
}

void ErrorAlertModel::dismiss()
{
    if (m_text.isEmpty())
        return;
    m_text.clear();
    emit textChanged();
}

void ErrorAlertModel::report(const std::exception &error)
{
    m_text = m_language.error(error);
    emit textChanged();
}
