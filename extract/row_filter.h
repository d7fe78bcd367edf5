// The list's rows a terminal extraction takes: its patterns and its language, applied to
// rows already chosen.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "script/script_state.h"

namespace tavrix {

class FileList;

struct RowFilter {
  std::vector<std::string> includes;  // none: every row; else rows one of them matches
  std::vector<std::string> excludes;  // rows any of them matches go
  std::optional<std::string> language;  // the [Files] entries of that language...
  bool languageOnly = false;            // ...without the language-neutral ones
};

// rows in their order, less those the filter drops (patterns: PathGlobMatches).
std::vector<std::size_t> FilterRows(const FileList& list, const ScriptLines& script, const std::vector<std::size_t>& rows,
                                    const RowFilter& filter);

}  // namespace tavrix
