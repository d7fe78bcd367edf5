// The open's steps that read the script: languages and custom messages, the window title
// and the folder-name suggestions.
#pragma once
#include <string>

#include "app/app_state.h"
#include "app/open_context.h"
#include "script/constant_context.h"

namespace tavrix {

// What the constant resolvers read: the script's custom messages and languages. (The
// Extract dialog's language choice is not offered yet; the registry is the host's.)
ConstantContext ScriptConstants(const ScriptState& script);

// LanguageNames, and with the conversion on the custom messages re-decoded by each
// language's code page (the language files are extracted through run).
void ReadLanguagesAndCustomMessages(OpenContext& context, const RunCommand& run);

// The caption for a title mode (MainWindowTitle 0 to 3) and the installer loaded last.
std::string ComposeWindowTitle(const AppState& state, int titleMode);

// The Extract dialog's folder-name suggestions: from the script while the option is on
// (loaddirnames1), none while it is off.
void UpdateFolderNameSuggestions(ScriptState& script, bool loadDirNames);

}  // namespace tavrix
