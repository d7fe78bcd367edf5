#include "app/files_section_step.h"

#include "script/language_list.h"

namespace tavrix {

ExtractChoices PrepareFilesSection(const ScriptState& script, const MainSettings& settings,
                                   const LanguageTexts& texts) {
  const std::string names =
      script.LanguageNames.empty() ? ReadLanguageList(script.Lines, false).names : script.LanguageNames;
  return PrepareExtractChoices(script.Lines, names, settings.IgnoreCheckParameter, texts.Get("ExtractChk2"));
}

}  // namespace tavrix
