// The open's [Files] step: the Extract dialog's language and rename choices for the
// installer just loaded.
#pragma once
#include "script/files_section.h"
#include "script/script_state.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"

namespace tavrix {

// After the language step, whose language names it offers.
ExtractChoices PrepareFilesSection(const ScriptState& script, const MainSettings& settings,
                                   const LanguageTexts& texts);

}  // namespace tavrix
