// The primitives every reader of the script walks it with: sections, comment lines,
// entry parameters and [Setup] values.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/script_state.h"

namespace tavrix {

enum class Occurrence { First, Last };

// Index of the header line: the first line (scanning from the first or from the last
// line) that contains the lower-case header anywhere, in any letter case. A comment that
// mentions the header counts too.
std::optional<std::size_t> FindSection(const ScriptLines& lines, std::string_view header,
                                       Occurrence which = Occurrence::First);

// Not empty and starting with ";" (an indented ";" line is no comment).
bool IsCommentLine(std::string_view line);

// The value of parameter name (with its colon, "DestName:") in an entry line: a plain
// substring match in any case, up to the first "; " (or the line less a trailing
// character when only a bare ";" follows), trimmed, with one leading and one trailing
// double quote removed. Empty when the name does not occur.
std::string ParamValue(std::string_view line, std::string_view name);

// Called with the index and text of each entry line; return false to stop early.
using EntryAction = std::function<bool(std::size_t index, const std::string& line)>;
using EntryTest = std::function<bool(const std::string& line)>;

// Walks the entry lines after the section's header: comments are passed over, lines that
// pass isEntry are handed to action, any other line ends the section.
void SectionEntriesWhere(const ScriptLines& lines, std::string_view header, Occurrence which,
                         const EntryTest& isEntry, const EntryAction& action);
// The usual walk: an entry is a line with a non-empty value for the key parameter.
void SectionEntries(const ScriptLines& lines, std::string_view header, std::string_view key,
                    Occurrence which, const EntryAction& action);
bool SectionHasEntries(const ScriptLines& lines, std::string_view header, std::string_view key,
                       Occurrence which = Occurrence::First);

// [Setup] values read by the INI rules from all the lines.
std::string ReadSetupValue(const ScriptLines& lines, std::string_view key);
bool SetupValueExists(const ScriptLines& lines, std::string_view key);

}  // namespace tavrix
