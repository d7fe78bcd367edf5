/*
 * Collects the Name: value of each entry in the first [Dirs] section, in script order, with every
 * trailing backslash removed.
 */
#include "script/dirs_section.h"

#include "script/script_sections.h"

namespace tavrix {

std::vector<std::string> DirsSectionFolders(const ScriptLines& lines) {
  std::vector<std::string> folders;
  SectionEntries(lines, "[dirs]", "Name:", Occurrence::First, [&](std::size_t, const std::string& line) {
    std::string name = ParamValue(line, "Name:");
    while (!name.empty() && name.back() == '\\') name.pop_back();  // "{app}\data\" is "{app}\data"
    folders.push_back(std::move(name));
    return true;
  });
  return folders;
}

}  // namespace tavrix
