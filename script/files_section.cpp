/*
 * Reads the first [Files] section in two ways. One pass decides what the Extract dialog offers:
 * the language row or the rename box, plus counts of DestName entries. The other pass picks the
 * Source values and renames for one extraction. Both apply the same Check: rule, so a DestName on
 * a Check entry is counted and applied only while ignoreCheckParameter is on. Renames are built
 * from the Source's path components, so they match where the unpacker writes the files.
 */
#include "script/files_section.h"

#include "core/ascii_text.h"
#include "platform/code_page.h"
#include "script/script_sections.h"

namespace tavrix {

namespace {

constexpr std::string_view kHeader = "[files]";
constexpr std::string_view kKey = "Source:";

// This is a letter-case-free substring test over the whole line.
bool HasCheck(const std::string& line) { return ContainsNoCase(line, "check:"); }

// Source split at its backslashes (forward slashes count as backslashes). Empty
// components vanish, as they do when the unpacker creates the folders.
std::vector<std::string> Components(std::string_view source) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : source) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// The rename of one entry, or nothing when the unpacker would not put the file where the
// entry says (a Source without a constant folder, or outside {app} in App mode).
std::optional<ScriptRename> RenameFor(const std::string& source, const std::string& destName,
                                      ScriptMode mode) {
  // Example: "{app}\\bin\a.dll" splits into {"{app}", "bin", "a.dll"}.
  std::vector<std::string> parts = Components(source);
  if (parts.empty()) return std::nullopt;
  if (mode == ScriptMode::App) {
    if (!EqualsNoCase(parts.front(), "{app}")) return std::nullopt;
    // In App mode "{app}\bin\a.dll" with DestName "b.dll" gives folder {"bin"}, from "a.dll" and
    // to "b.dll". In All mode the folder is {"{app}", "bin"}.
    parts.erase(parts.begin());
    if (parts.empty()) return std::nullopt;
  }
  ScriptRename rename;
  rename.installerPath = source;
  rename.from = parts.back();
  parts.pop_back();
  rename.folder = std::move(parts);
  rename.to = destName;
  return rename;
}

}  // namespace

std::string DecoratedRenameCaption(std::string_view caption) {
  // The conversion runs once, on the first call.
  static const std::string bullet =
      platform::ConvertText("\x95", "CP1252", platform::SystemCodePages().ansi);
  return std::string(caption) + " (" + bullet + ")";
}

ExtractChoices PrepareExtractChoices(const ScriptLines& lines, std::string_view languageNames,
                                     bool ignoreCheckParameter, std::string_view renameCaption) {
  ExtractChoices choices;
  choices.languages = LanguageItems(languageNames);

  std::int64_t withLanguages = 0;
  SectionEntries(lines, kHeader, kKey, Occurrence::First, [&](std::size_t, const std::string& line) {
    // Languages: is counted on any entry, whether or not it has a DestName.
    if (!ParamValue(line, "Languages:").empty()) ++withLanguages;
    if (!ParamValue(line, "DestName:").empty()) {
      // A Check entry is not counted at all unless ignoreCheckParameter is on.
      if (!HasCheck(line))
        ++choices.counts.withoutCheck;
      else if (ignoreCheckParameter)
        ++choices.counts.withCheck;
    }
    return true;
  });
  choices.counts.total = choices.counts.withoutCheck + choices.counts.withCheck;

  // The language row wins: with it shown, the rename box is hidden. Without it, the language list
  // is emptied so the box gets no items.
  choices.languageRow = !choices.languages.empty() && withLanguages > 0;
  if (!choices.languageRow) choices.languages.clear();
  choices.renameBox = !choices.languageRow && choices.counts.total > 0;
  // The marker is 1 only when the rename box is shown and Check entries were counted.
  choices.renameMarker = choices.renameBox && choices.counts.withCheck > 0 ? 1 : 0;
  choices.renameCaption = choices.renameMarker ? DecoratedRenameCaption(renameCaption)
                                               : std::string(renameCaption);
  return choices;
}

bool IsValidDestName(std::string_view name) {
  return !name.empty() && name.find_first_of("\"*/:<>?\\|") == std::string_view::npos;
}

ScriptSelection SelectFilesFromScript(const ScriptLines& lines, ScriptMode mode,
                                      const std::optional<std::string>& language,
                                      bool ignoreCheckParameter) {
  ScriptSelection selection;
  SectionEntries(lines, kHeader, kKey, Occurrence::First, [&](std::size_t, const std::string& line) {
    const std::string source = ParamValue(line, kKey);
    // A wildcard Source adds one notice and is neither selected nor renamed.
    if (source.find('*') != std::string::npos) {
      selection.notices.emplace_back(kWildcardNotice);
      return true;
    }
    if (language && !language->empty()) {
      const std::string languages = ParamValue(line, "Languages:");
      if (!languages.empty() && languages.find(*language) == std::string::npos) return true;
    }
    // App mode selects a Source containing {app} anywhere. RenameFor later also requires {app} to
    // be the first component.
    if (mode == ScriptMode::App && !ContainsNoCase(source, "{app}")) return true;
    selection.files.push_back(source);

    const std::string destName = ParamValue(line, "DestName:");
    // From here on, the file stays selected whether or not a rename follows.
    if (destName.empty() || (HasCheck(line) && !ignoreCheckParameter)) return true;
    // The unpacker keeps the constant folder as the first folder below the destination;
    // a Source that does not start with one cannot be placed.
    if (mode == ScriptMode::All && !(source.front() == '{' && source.find('}') != std::string::npos)) {
      selection.notices.emplace_back(kUnknownConstantNotice);
      return true;
    }
    // An invalid DestName is skipped without a notice.
    if (!IsValidDestName(destName)) return true;
    if (auto rename = RenameFor(source, destName, mode)) selection.renames.push_back(std::move(*rename));
    return true;
  });
  return selection;
}

}  // namespace tavrix
