// The open's language step: the language names, and with the conversion on, the
// custom messages re-decoded in each language's code page.
#pragma once
#include <functional>
#include <string>

#include "script/script_state.h"
#include "unpacker/runner.h"

namespace tavrix {

struct LanguageStepInputs {
  std::string workFolder;        // ends with the separator
  std::string unpackerFileName;  // UnpackerFileName
  std::string installer;         // LoadedInstaller
};

// Shows an activity in the status panel: "MainSbt18" (extracting languages) or
// "MainSbt19" (converting the custom messages), each after the text of "MainSbt5".
using ActivityStatus = std::function<void(const char* key)>;

// Extracts the messages files of list.files and reads their code pages; list.codePages keeps
// the languages whose code page is known (none when the unpacker fails).
struct LanguageList;
void FindLanguageCodePages(LanguageList& list, const LanguageStepInputs& inputs, const RunCommand& run,
                           const ActivityStatus& status = {});

// Sets LanguageNames and CMSectionConverted; with CMConversionActive it may extract the
// language files (run) and rewrite the lines. Files it writes in the work folder are gone
// afterwards.
void ReadLanguages(ScriptState& script, const LanguageStepInputs& inputs, const RunCommand& run,
                   const ActivityStatus& status = {});

}  // namespace tavrix
