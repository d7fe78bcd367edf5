// Reads the unpacker's general information about an installer: the facts record, the
// states it gives the main window at open, and the six detail lines of the setup properties.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script/script_state.h"
#include "settings/language_texts.h"

namespace tavrix {

struct SetupDetails {
  std::string compilerVersion = "-";  // after "version detected:"
  std::string scriptVersion;          // from the script's ";InnoSetupVersion=" line
  bool unicodeBuild = false;          // the script version says "(unicode)"
  bool customBuild = false;           // "(Custom)" in the output
  std::string compression = "-";
  std::string files = "-";            // the count alone
  std::optional<std::uint64_t> bytes;
  std::string diskSlices = "-";       // "-" for a single-slice installer
  std::string encryptedFiles = "-";   // the count before "file(s) are encrypted"
  bool hasCompiledScript = false;
  std::optional<std::uint64_t> compiledScriptBytes;
  bool hasEncryption = false;  // "encrypted" in the output
};
SetupDetails ParseSetupDetails(std::string_view output, const ScriptLines& script);

// The Extract dialog's password row, kept until the dialog applies it.
struct PasswordRowState {
  bool visible = false;
  bool enabled = false;
  std::string text = "-not encrypted-";
  bool masked = false;             // shown as "*"
  bool toggleShowsShowText = true; // the show/hide toggle offers "show"
};

constexpr int kEncryptionPanelTag = 124;
constexpr const char* kEncryptionPanelText = "Enc";

// What the details step sets in the main window; the window keeps one and applies it.
struct DetailsWindowState {
  std::string versionPanelText = "IS: -";  // status panel 6
  std::string versionPanelHint;
  int versionPanelIndent = 5;
  bool encryptionPanelShown = false;  // the panel with tag 124 after panel 6
  std::string encryptionPanelHint;
  bool decompilerMissing = false;  // the [Code] view's library is missing (Codesection1)
  bool codeSectionEnabled = false;
  bool hasEncryptedFiles = false;  // the detection of encrypted files applies (Detectencryptedfiles1)
  bool detectEncryptedEnabled = false;
  PasswordRowState passwordRow;
};

// The installer is gone: no password row, the [Code] view and the detection off.
void ApplyMissingInstaller(DetailsWindowState& state);
// Updates state from the details output (state holds the previous installer's state, so a
// panel added before is removed when no longer needed).
void ApplySetupDetails(std::string_view output, const ScriptLines& script,
                       const LanguageTexts& texts, DetailsWindowState& state);

// The six lines of the setup properties window (Label1 to Label6).
struct PropertiesDetails {
  std::array<std::string, 6> lines;
};

// The lines from the details output (run with -m); sizes with the list's decimal separator.
PropertiesDetails PropertiesDetailsFromOutput(std::string_view output, const ScriptLines& script,
                                              const LanguageTexts& texts, char decimalSeparator = '.');

}  // namespace tavrix
