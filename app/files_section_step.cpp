/*
 * Builds the Extract dialog's language and rename choices from the loaded script's lines and
 * language names, with the ignore-check setting and the ExtractChk2 text.
 */
#include "app/files_section_step.h"

namespace tavrix {

ExtractChoices PrepareFilesSection(const ScriptState& script, const MainSettings& settings,
                                   const LanguageTexts& texts) {
  return PrepareExtractChoices(script.Lines, script.LanguageNames, settings.IgnoreCheckParameter,
                               texts.Get("ExtractChk2"));
}

}  // namespace tavrix
