/*
 * Reads install_script.iss from the work folder as a whole, swaps it in as the script's lines,
 * resets the stores derived from them and deletes the file. UpdateScriptMenus then works out the
 * view commands' enabled states from whichever lines are loaded.
 */
#include "script/script_loader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/ascii_text.h"
#include "core/file_exists.h"
#include "script/script_sections.h"
#include "settings/message_keys.h"

namespace tavrix {

bool LoadScript(const std::string& workFolder, ScriptState& state,
                const LoadScriptContext& context) {
  const std::string path = workFolder + kScriptFileName;
  std::error_code error;
  if (!FileExists(path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The buffer is sized from the file's length, and the resize below trims it to the bytes
  // actually read.
  std::string content(static_cast<std::size_t>(std::filesystem::file_size(path, error)), '\0');
  if (error) return false;
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad()) return false;
  content.resize(static_cast<std::size_t>(in.gcount()));
  in.close();

  // Every failure above returns before this point, so a false return leaves the previous script
  // and its stores as they were.
  state.Lines = SplitLines(content);
  state.DecompiledCode = {};
  state.CustomMessageStore.Clear();
  if (context.rebuildJumpMenu) context.rebuildJumpMenu(state.Lines);

  std::vector<std::string> values = SectionValuesOf(state.Lines, "CustomMessages");
  state.ScriptIsUnicode = !state.Lines.empty() && ContainsNoCase(state.Lines.front(), "(unicode)");
  state.CMConversionActive = context.convertCMSection && !values.empty() && !state.ScriptIsUnicode;
  // The header goes in front of the values so the store reads them as its one section.
  values.insert(values.begin(), "[CustomMessages]");
  state.CustomMessageStore.Load(values);

  // A failed deletion is reported only when a message port is given, and the load still returns
  // true.
  if (!std::filesystem::remove(path, error) && context.messages) {
    MessageRequest request;
    request.text = context.texts ? context.texts->Get(kCannotDeleteScript) : std::string(kCannotDeleteScript);
    request.kind = MsgKind::Error;
    request.buttons = MsgButton::Ok;
    context.messages->MsgDlg(request);
  }
  return true;
}

ScriptMenuState UpdateScriptMenus(const ScriptLines& lines) {
  ScriptMenuState state;
  state.viewRegistryEnabled = SectionHasEntries(lines, "[registry]", "Root:");
  state.iniSectionEnabled = SectionHasEntries(lines, "[ini]", "Filename:");
  return state;
}

}  // namespace tavrix
