#pragma once

#include "Language/LanguageChoice.h"

#include <optional>

class NoteLanguage;

// The language tuvelle-cli speaks in this run: the one `--lang` names, else the choice
// stored in the app's own settings (the preview suite when PLUMLET_DATA_DIR is set).
// `--lang` holds for this run only and never changes the stored choice.
void chooseCliLanguage(std::optional<LanguageChoice> chosen);

// The language object of this run; the stored choice unless chooseCliLanguage said otherwise.
const NoteLanguage &cliLanguage();
