/*
 * Connects the app state's script, work folder and status port to the script readers.
 * ScriptConstants builds a new context at each call and keeps a pointer to the script's
 * CustomMessageStore, so the context must not outlive that script.
 */
#include "app/script_steps.h"

#include "script/read_languages.h"
#include "script/setup_values.h"

namespace tavrix {

ConstantContext ScriptConstants(const ScriptState& script) {
  ConstantContext context;
  context.customMessages = &script.CustomMessageStore;
  context.languageNames = script.LanguageNames;
  return context;
}

void ReadLanguagesAndCustomMessages(OpenContext& c, const RunCommand& run) {
  const ActivityStatus status = [&c](const char* key) {
    // The Activity panel shows the "MainSbt5" text, a space, and the text for the key that the
    // step passes.
    c.progress.SetStatusText(StatusPanel::Activity, c.texts.Get("MainSbt5") + " " + c.texts.Get(key));
  };
  const LanguageStepInputs inputs{c.state.WorkFolder, c.state.UnpackerFileName, c.state.LoadedInstaller};
  ReadLanguages(c.state.Script, inputs, run, status);
}

std::string ComposeWindowTitle(const AppState& state, int titleMode) {
  return WindowTitle(titleMode, state.LoadedInstaller, state.Script.Lines, ScriptConstants(state.Script));
}

void UpdateFolderNameSuggestions(ScriptState& script, bool loadDirNames) {
  // The list is cleared first, so switching the option off leaves no old suggestions behind.
  script.FolderNameSuggestions.clear();
  if (loadDirNames) script.FolderNameSuggestions = LoadFolderNameSuggestions(script.Lines, ScriptConstants(script));
}

}  // namespace tavrix
