#include "CliLanguage.h"

#include "AppSettings.h"
#include "Language/NoteLanguage.h"

#include <QLocale>
#include <memory>

namespace {

struct Speaker {
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<NoteLanguage> language;
};

Speaker &speaker()
{
    static Speaker instance;
    return instance;
}

QStringList systemLanguages()
{
    return QLocale::system().uiLanguages();
}

} // namespace

void chooseCliLanguage(std::optional<LanguageChoice> chosen)
{
    Speaker &state = speaker();
    state.language.reset();
    state.settings.reset();
    // A choice made on the command line lives in memory: nothing is written, so a run killed
    // half-way leaves nothing behind and the user's stored choice stays as it was.
    if (chosen) {
        state.language = std::make_unique<NoteLanguage>(*chosen, systemLanguages);
        return;
    }
    state.settings = openAppSettings();
    state.language = std::make_unique<NoteLanguage>(*state.settings, systemLanguages);
}

const NoteLanguage &cliLanguage()
{
    if (!speaker().language)
        chooseCliLanguage(std::nullopt);
    return *speaker().language;
}
