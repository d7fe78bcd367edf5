// The installation script of the installer opened last, and the stores derived from it.
#pragma once
#include <string>
#include <vector>

#include "script/ini_view.h"

namespace tavrix {

// Lines of install_script.iss exactly as loaded: line ends removed, nothing trimmed.
using ScriptLines = std::vector<std::string>;

// The decompiled [Code] as the last decompilation left it. Whether the text is a listing is
// kept beside it: the failure messages are translated, so their words cannot tell it later.
struct CachedCode {
  std::string text;      // what the [Code] view shows; empty: not decompiled yet
  bool listing = false;  // the decompiler's listing; false: a failure's or "no code" message
};

struct ScriptState {
  ScriptLines Lines;                // empty: no script loaded
  IniView CustomMessageStore;       // one section, "CustomMessages"
  bool ScriptIsUnicode = false;     // first line mentions "(unicode)", any case
  bool CMConversionActive = false;  // convert [CustomMessages] by language code pages
  std::string LanguageNames;        // "name1;name2;" from [Languages]
  bool CMSectionConverted = false;  // [CustomMessages] re-decoded by language code pages
  // The script with its [CustomMessages] re-decoded, as UTF-8 with a byte-order mark: what the
  // script view shows and install_script2.iss holds. Lines keep the installer's own bytes, so
  // [Files], [Registry] and [INI] still name what the installer holds. Empty unless converted.
  ScriptLines ConvertedLines;
  CachedCode DecompiledCode;        // cleared at each load
  // The Extract dialog's folder-name suggestions (AppName, AppVerName, DefaultDirName),
  // the one to select first; empty while the option to load them is off.
  std::vector<std::string> FolderNameSuggestions;
};

}  // namespace tavrix
