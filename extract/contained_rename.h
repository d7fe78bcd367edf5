// The renames after an extraction, made inside the extraction folder only: each path is
// walked from the folder one component at a time, never through a symbolic link, and an
// entry whose names would leave the folder is refused with a line for the report.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "script/files_section.h"
#include "settings/language_texts.h"

namespace tavrix {

// What happens when the new name is taken: with a chosen language the file there is
// replaced; with DestName renaming only a file of the same size and content is.
enum class RenameConflict { Replace, ReplaceWhenSame };

struct RenameOutcome {
  std::size_t renamed = 0;
  std::vector<std::string> refused;  // one report line per refused entry
  bool aborted = false;              // the user chose Abort
};

// Shows an error with Abort and Ignore; true means Ignore (go on with the next entry).
using AskToGoOn = std::function<bool(const std::string& message)>;

// folder: the extraction folder F, ending with the host separator. The problems the
// user can act on (invalid name, missing source, a delete or rename that failed) are
// asked through ask with the messages Msg7 to Msg10. keepResponsive, when given, is called
// every kRenamesBetweenEvents entries, so that a hundred thousand renames never hold the
// window still.
constexpr std::size_t kRenamesBetweenEvents = 256;
RenameOutcome RenameExtractedFiles(const std::string& folder, const std::vector<ScriptRename>& renames,
                                   RenameConflict conflict, const LanguageTexts& texts,
                                   const AskToGoOn& ask, const std::function<void()>& keepResponsive = {});

// The entry's old and new host paths below folder, as messages show them.
std::string RenameSourcePath(const std::string& folder, const ScriptRename& rename);
std::string RenameTargetPath(const std::string& folder, const ScriptRename& rename);

}  // namespace tavrix
