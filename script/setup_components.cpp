#include "script/setup_components.h"

#include "core/ascii_text.h"
#include "script/script_sections.h"

namespace tavrix {

namespace {

std::vector<SetupChoice> Entries(const ScriptLines& lines, std::string_view header) {
  std::vector<SetupChoice> entries;
  SectionEntries(lines, header, "Name:", Occurrence::First, [&](std::size_t, const std::string& line) {
    SetupChoice choice;
    choice.name = ParamValue(line, "Name:");
    choice.description = ParamValue(line, "Description:");
    choice.types = ChoiceNames(ParamValue(line, "Types:"));
    choice.components = ChoiceNames(ParamValue(line, "Components:"));
    entries.push_back(std::move(choice));
    return true;
  });
  return entries;
}

}  // namespace

std::vector<std::string> ChoiceNames(const std::string& value) {
  std::vector<std::string> names;
  std::string word;
  bool negated = false;  // "not" or "!" before the next name
  auto flush = [&] {
    if (word.empty()) return;
    if (EqualsNoCase(word, "not")) {
      negated = true;
    } else if (!EqualsNoCase(word, "and") && !EqualsNoCase(word, "or")) {
      while (!word.empty() && (word.front() == '!' || word.front() == '*')) {
        if (word.front() == '!') negated = true;
        word.erase(0, 1);
      }
      if (!word.empty() && !negated) names.push_back(word);
      negated = false;
    }
    word.clear();
  };
  for (char c : value) {
    if (c == ' ' || c == '\t' || c == '(' || c == ')') flush();
    else word += c;
  }
  flush();
  return names;
}

SetupComponents ReadSetupComponents(const ScriptLines& lines) {
  SetupComponents result;
  result.types = Entries(lines, "[types]");
  result.components = Entries(lines, "[components]");
  result.tasks = Entries(lines, "[tasks]");
  SectionEntries(lines, "[files]", "Source:", Occurrence::First, [&](std::size_t, const std::string& line) {
    const std::vector<std::string> names = ChoiceNames(ParamValue(line, "Components:"));
    for (SetupChoice& component : result.components)
      for (const std::string& name : names)
        if (EqualsNoCase(name, component.name)) {
          component.files.push_back(ParamValue(line, "Source:"));
          break;
        }
    return true;
  });
  return result;
}

}  // namespace tavrix
