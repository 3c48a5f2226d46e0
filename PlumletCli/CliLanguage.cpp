#include "CliLanguage.h"

#include "AppSettings.h"
#include "Language/NoteLanguage.h"

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

namespace {

struct Speaker {
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<NoteLanguage> language;
};

Speaker &speaker()
{
    static Speaker instance;
    return instance;
}

} // namespace

void chooseCliLanguage(std::optional<LanguageChoice> chosen)
{
    Speaker &state = speaker();
    state.language.reset();
    state.settings.reset();
    state.scratch.reset();
    if (chosen) {
        // The language object reads its choice from settings and stores every change there;
        // a throwaway settings file keeps the user's stored choice untouched.
        state.scratch = std::make_unique<QTemporaryDir>();
        state.settings = std::make_unique<QSettings>(state.scratch->filePath(QStringLiteral("language.ini")),
                                                     QSettings::IniFormat);
        state.settings->setValue(QStringLiteral("language"), Language::rawValue(*chosen));
    } else {
        state.settings = openAppSettings();
    }
    state.language = std::make_unique<NoteLanguage>(*state.settings, [] { return QLocale::system().uiLanguages(); });
}

const NoteLanguage &cliLanguage()
{
    if (!speaker().language)
        chooseCliLanguage(std::nullopt);
    return *speaker().language;
}
