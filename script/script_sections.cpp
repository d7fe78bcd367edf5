/*
 * Finds a section by a case-insensitive substring of its header line and walks the entry lines
 * that follow. SectionEntriesWhere stops at the first non-comment line that fails the entry test.
 * SectionEntries and SectionHasEntries make that test a non-empty parameter value, read by
 * ParamValue. [Setup] reads go through IniView over all the lines.
 */
#include "script/script_sections.h"

#include "core/ascii_text.h"
#include "script/ini_view.h"

namespace tavrix {

std::optional<std::size_t> FindSection(const ScriptLines& lines, std::string_view header,
                                       Occurrence which) {
  const std::size_t count = lines.size();
  for (std::size_t k = 0; k < count; ++k) {
    // For Last, k counts from the end: with 5 lines, k = 0 checks index 4.
    std::size_t i = which == Occurrence::First ? k : count - 1 - k;
    if (FindNoCase(lines[i], header) != std::string_view::npos) return i;
  }
  return std::nullopt;
}

bool IsCommentLine(std::string_view line) { return !line.empty() && line.front() == ';'; }

std::string ParamValue(std::string_view line, std::string_view name) {
  std::size_t at = FindNoCase(line, name);
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + name.size());
  std::size_t end = rest.find("; ");
  // Example: 'Name: "a"; Flags: x;' with "Name:" keeps ' "a"', which trims and unquotes to a. For
  // "Flags:" no "; " follows, so the final character is dropped, leaving ' x'.
  if (end != std::string_view::npos) {
    rest = rest.substr(0, end);
  } else if (rest.find(';') != std::string_view::npos) {
    rest = rest.substr(0, rest.size() - 1);  // cuts the trailing ";" of the last parameter
  }
  rest = TrimControl(rest);
  if (!rest.empty() && rest.front() == '"') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == '"') rest.remove_suffix(1);
  return std::string(rest);
}

void SectionEntriesWhere(const ScriptLines& lines, std::string_view header, Occurrence which,
                         const EntryTest& isEntry, const EntryAction& action) {
  auto start = FindSection(lines, header, which);
  if (!start) return;
  for (std::size_t i = *start + 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsCommentLine(line)) continue;
    // An empty line, or a header without the key parameter, also ends the section.
    if (!isEntry(line)) return;
    if (!action(i, line)) return;
  }
}

void SectionEntries(const ScriptLines& lines, std::string_view header, std::string_view key,
                    Occurrence which, const EntryAction& action) {
  SectionEntriesWhere(
      lines, header, which,
      [key](const std::string& line) { return !ParamValue(line, key).empty(); }, action);
}

bool SectionHasEntries(const ScriptLines& lines, std::string_view header, std::string_view key,
                       Occurrence which) {
  bool found = false;
  SectionEntries(lines, header, key, which, [&found](std::size_t, const std::string&) {
    found = true;
    // Returning false stops the walk at the first entry found.
    return false;
  });
  return found;
}

std::string ReadSetupValue(const ScriptLines& lines, std::string_view key) {
  return IniView(lines).Read("Setup", key);
}

bool SetupValueExists(const ScriptLines& lines, std::string_view key) {
  return IniView(lines).Exists("Setup", key);
}

}  // namespace tavrix
