/*
 * Collects the [Languages] names into a string with a ";" after each name and, when asked, each
 * language's last messages file for the code-page table.
 */
#include "script/language_list.h"

#include "core/ascii_text.h"
#include "script/script_sections.h"

namespace tavrix {

std::string LastMessagesFile(std::string value) {
  const std::size_t comma = value.rfind(',');
  // "a.isl,embedded\b.isl" gives "embedded\b.isl"; a value without a comma is returned whole.
  return comma == std::string::npos ? value : value.substr(comma + 1);
}

LanguageList ReadLanguageList(const ScriptLines& lines, bool withFiles) {
  LanguageList list;
  SectionEntries(lines, "[languages]", "Name:", Occurrence::Last, [&](std::size_t, const std::string& line) {
    const std::string name = ParamValue(line, "Name:");
    list.names += name + ";";
    if (!withFiles) return true;
    const std::string file = LastMessagesFile(ParamValue(line, "MessagesFile:"));
    // A language without a messages file still adds its name.
    if (!file.empty()) {
      list.files.push_back(file);
      list.codePages.push_back({name, ReplaceFirst(file, "embedded\\", "", true), 0});
    }
    return true;
  });
  return list;
}

}  // namespace tavrix
