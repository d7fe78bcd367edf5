/*
 * Narrows the rows of a terminal extraction by include and exclude patterns and by script
 * language. The language sets are taken from the script once, before the loop over rows, and each
 * row's path is then tested against them. Rows keep their given order.
 */
#include "extract/row_filter.h"

#include <algorithm>

#include "contents/file_list.h"
#include "contents/path_glob.h"
#include "core/ascii_text.h"
#include "script/files_section.h"

namespace tavrix {

namespace {

// False for an empty pattern list, so no excludes keeps every row.
bool AnyMatches(const std::vector<std::string>& patterns, const std::string& path) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return PathGlobMatches(pattern, path); });
}

// Exact, case-insensitive comparison of a [Files] entry with the row's path; no pattern matching.
bool Holds(const std::vector<std::string>& sources, const std::string& path) {
  return std::any_of(sources.begin(), sources.end(), [&](const std::string& s) { return EqualsNoCase(s, path); });
}

}  // namespace

std::vector<std::size_t> FilterRows(const FileList& list, const ScriptLines& script, const std::vector<std::size_t>& rows,
                                    const RowFilter& filter) {
  std::vector<std::string> ofLanguage, neutral;
  if (filter.language) {
    ofLanguage = SelectFilesFromScript(script, ScriptMode::All, filter.language, false).files;
    // A name no Languages parameter holds leaves the entries that name none.
    if (filter.languageOnly) neutral = SelectFilesFromScript(script, ScriptMode::All, std::string("\n"), false).files;
  }
  std::vector<std::size_t> kept;
  for (std::size_t row : rows) {
    const std::string path = list.Path(row);
    if (!filter.includes.empty() && !AnyMatches(filter.includes, path)) continue;
    if (AnyMatches(filter.excludes, path)) continue;
    // A row stays only if the language's entries hold it; with languageOnly it must also be
    // missing from the entries that name no language.
    if (filter.language && (!Holds(ofLanguage, path) || Holds(neutral, path))) continue;
    kept.push_back(row);
  }
  return kept;
}

}  // namespace tavrix
