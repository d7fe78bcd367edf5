// The [Code] section as the viewer shows it: CompiledCode.bin taken out of the installer
// into the work folder, decompiled there, and the outcome turned into the text to show.
#pragma once
#include <optional>
#include <string>

#include "core/ports.h"
#include "script/code_decompile.h"
#include "script/script_state.h"
#include "settings/language_texts.h"
#include "unpacker/runner.h"

namespace tavrix {

constexpr const char* kCompiledCodeName = "CompiledCode.bin";
constexpr const char* kCodeListingName = "code.txt";


struct CodeSectionInputs {
  std::string unpackerFileName;  // UnpackerFileName
  std::string installer;         // LoadedInstaller
  std::string workFolder;        // ends with the separator
  DecompileSetup decompiler;     // its code page, when 0, is found from the script's languages
  const ScriptLines* script = nullptr;  // none: the literals' code page is the decompiler's
};

struct CodeSectionResult {
  bool usable = false;   // a listing was obtained
  bool stopped = false;  // Stop ended the unpacker or the decompiler: the text is not worth keeping
  // What the viewer shows (DecompiledCode): the listing; the Msg39 text when there is no
  // code to show; or the decompiler's error listing with the Msg40 text as its first line.
  std::string text;
  // Shown to the user before the text (no helper, no library, no export); else empty.
  std::string message;
  std::optional<DecompileStatus> status;  // none: the decompiler did not run

  CachedCode Cached() const { return {text, usable}; }
};

// Runs the unpacker (run) and the decompiler (waiting on events); CompiledCode.bin and
// code.txt are gone from the work folder afterwards.
CodeSectionResult DecompileCode(const CodeSectionInputs& inputs, const RunCommand& run, EventPort& events,
                                const LanguageTexts& texts);

}  // namespace tavrix
