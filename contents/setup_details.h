// The unpacker's general information about an installer: the facts record, the states it
// gives the main window at open, and the six detail lines of the setup properties.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ports.h"
#include "script/script_state.h"
#include "settings/language_texts.h"

namespace tavrix {

// Runs one unpacker command line (progress off) and returns its output or the verdict
// word "error" or "break"; the open code plugs RunUnpacker in here.
using UnpackerRun = std::function<std::string(const std::string& commandLine)>;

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
  int codeSectionTag = 0;  // Codesection1: 0 while the decompiler library is present
  bool codeSectionEnabled = false;
  int detectEncryptedTag = 0;  // Detectencryptedfiles1
  bool detectEncryptedEnabled = false;
  PasswordRowState passwordRow;
};

// Open step: runs the details command and updates state (which holds the previous
// installer's state, so a panel added before is removed when no longer needed).
void ReadSetupDetails(const std::string& installer, const std::string& unpackerFileName,
                      const ScriptLines& script, const UnpackerRun& run,
                      const LanguageTexts& texts, DetailsWindowState& state);
// The same from an output already at hand.
void ApplySetupDetails(std::string_view output, const ScriptLines& script,
                       const LanguageTexts& texts, DetailsWindowState& state);

// The six lines of the setup properties window (Label1 to Label6).
struct PropertiesDetails {
  std::array<std::string, 6> lines;
};

// Runs the details command with -m and fills details; false after an error message
// (missing file: Msg70; failed, stopped or empty run: Msg49).
bool FillPropertiesDetails(const std::string& installer, const std::string& unpackerFileName,
                           const ScriptLines& script, const UnpackerRun& run,
                           const LanguageTexts& texts, MessagePort& messages,
                           PropertiesDetails& details);
// The lines from an output already at hand.
PropertiesDetails PropertiesDetailsFromOutput(std::string_view output, const ScriptLines& script,
                                              const LanguageTexts& texts);

}  // namespace tavrix
