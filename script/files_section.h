// The [Files] section's part in extraction: the Extract dialog's language and rename
// choices, and the files and renames a chosen language or DestName renaming asks for.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_state.h"
#include "script/script_text.h"  // LanguageItems

namespace tavrix {

// How many [Files] entries carry a DestName to apply.
struct RenameCounts {
  std::int64_t withoutCheck = 0;  // no "Check:" parameter
  std::int64_t withCheck = 0;     // counted only while IgnoreCheckParameter is on
  std::int64_t total = 0;
};

// What the Extract dialog offers for the opened installer.
struct ExtractChoices {
  std::vector<std::string> languages;  // the language box's items, in order
  bool languageRow = false;  // languages exist and [Files] entries use them
  bool renameBox = false;    // no language row, and something to rename
  RenameCounts counts;
  int renameMarker = 0;       // 1 when the total includes entries with Check
  std::string renameCaption;  // the ExtractChk2 text, decorated when marker is 1
};


ExtractChoices PrepareExtractChoices(const ScriptLines& lines, std::string_view languageNames,
                                     bool ignoreCheckParameter, std::string_view renameCaption);

// "Rename files ..." + " (•)" when entries with Check are counted. The bullet is the
// Windows-1252 byte 0x95 converted to the program's text.
std::string DecoratedRenameCaption(std::string_view caption);

// A DestName the program applies: not empty, none of " * / : < > ? \ |.
bool IsValidDestName(std::string_view name);

enum class ScriptMode { All, App };

// One file to rename after the run. Paths are relative to the extraction folder: folder
// components as the unpacker writes them, then the file's old and new name. The rename
// step checks every part again before touching the disk.
struct ScriptRename {
  std::string installerPath;        // Source as the script writes it, for messages
  std::vector<std::string> folder;  // e.g. {"{app}", "bin"}; empty for the top
  std::string from;
  std::string to;
};

struct ScriptSelection {
  std::vector<std::string> files;  // Source values, exactly as written, in script order
  std::vector<ScriptRename> renames;
  std::vector<std::string> notices;  // one OK message per wildcard or unknown constant
};

// Walks [Files] for the extraction. language: only entries without Languages or naming it
// (plain substring test); none: every entry. Renames follow DestName (Check entries only
// when ignoreCheckParameter). In App mode the unpacker drops the leading {app} folder, so
// renames are made only for entries whose first folder is {app}.
ScriptSelection SelectFilesFromScript(const ScriptLines& lines, ScriptMode mode,
                                      const std::optional<std::string>& language,
                                      bool ignoreCheckParameter);

// Notices of SelectFilesFromScript, shown with one OK button.
inline constexpr std::string_view kWildcardNotice = "Wildcards are not supported, sorry.";
inline constexpr std::string_view kUnknownConstantNotice = "Unrecognized or wrong constant.";

}  // namespace tavrix
