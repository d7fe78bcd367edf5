// Loading of install_script.iss from the work folder into the in-memory script.
#pragma once
#include <functional>
#include <string>

#include "core/ports.h"
#include "script/script_state.h"
#include "settings/language_texts.h"

namespace tavrix {

constexpr const char* kScriptFileName = "install_script.iss";

struct LoadScriptContext {
  bool convertCMSection = false;  // setting ConvertCMSection
  MessagePort* messages = nullptr;
  const LanguageTexts* texts = nullptr;
  // Lets the viewer rebuild its Jump menu from the new lines.
  std::function<void(const ScriptLines&)> rebuildJumpMenu;
};

// Replaces the script state by install_script.iss of the work folder (which ends with the
// separator), then deletes the file. False, with the previous script kept, when the file
// cannot be read. A file that cannot be deleted is reported (Msg3) and still counts as loaded.
bool LoadScript(const std::string& workFolder, ScriptState& state, const LoadScriptContext& context);

// Enabled states of the view commands that depend on the script's sections.
struct ScriptMenuState {
  bool viewRegistryEnabled = false;  // Viewregistry1
  bool iniSectionEnabled = false;    // INIsection1
};
ScriptMenuState UpdateScriptMenus(const ScriptLines& lines);

}  // namespace tavrix
