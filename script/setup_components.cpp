/*
 * Reads the [Types], [Components] and [Tasks] entries that apply to one language, and adds to each
 * component the Source of every [Files] entry that names it. ResolveChoiceTexts can then replace
 * {cm:} constants in the descriptions. ChoiceNames reduces a Types:, Components: or Languages:
 * expression to the names it lists without negation. Both the language filter and the file
 * matching rely on it.
 */
#include "script/setup_components.h"

#include <utility>

#include "core/ascii_text.h"
#include "script/custom_message_constants.h"
#include "script/script_sections.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

// Whether an entry applies in language: it names no languages, or names that one.
bool ForLanguage(const std::string& line, std::string_view language) {
  // An empty language accepts every entry, as does a Languages: value made of blanks only.
  if (language.empty()) return true;
  const std::string names = ParamValue(line, "Languages:");
  if (TrimBlanks(names).empty()) return true;
  for (const std::string& name : ChoiceNames(names))
    if (EqualsNoCase(name, language)) return true;
  return false;
}

std::vector<SetupChoice> Entries(const ScriptLines& lines, std::string_view header, std::string_view language) {
  std::vector<SetupChoice> entries;
  SectionEntries(lines, header, "Name:", Occurrence::First, [&](std::size_t, const std::string& line) {
    // Returning true keeps walking, so an entry for another language is skipped without ending the
    // section.
    if (!ForLanguage(line, language)) return true;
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
    // "not" and a leading "!" negate only the next name, and "and"/"or" are dropped: "a or not b"
    // gives [a], and "!c and (d)" gives [d]. A leading "*" is stripped without negating.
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

SetupComponents ReadSetupComponents(const ScriptLines& lines, std::string_view language) {
  SetupComponents result;
  result.types = Entries(lines, "[types]", language);
  result.components = Entries(lines, "[components]", language);
  result.tasks = Entries(lines, "[tasks]", language);
  SectionEntries(lines, "[files]", "Source:", Occurrence::First, [&](std::size_t, const std::string& line) {
    if (!ForLanguage(line, language)) return true;
    const std::vector<std::string> names = ChoiceNames(ParamValue(line, "Components:"));
    // A file that names several components is added to each, and the break keeps one component
    // from getting it twice.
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

namespace {

// Setup's formatting of a message: %1 to %9 the arguments, %n a line break, %% a percent.
std::string FormatMessage(std::string_view message, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char next = i + 1 < message.size() ? message[i + 1] : '\0';
    // A %digit past the given arguments inserts nothing; a % before any other character stays as
    // written.
    if (message[i] == '%' && next >= '1' && next <= '9') {
      const std::size_t n = static_cast<std::size_t>(next - '1');
      if (n < args.size()) out += args[n];
      ++i;
    } else if (message[i] == '%' && (next == 'n' || next == '%')) {
      out += next == 'n' ? '\n' : '%';
      ++i;
    } else {
      out += message[i];
    }
  }
  return out;
}

std::string ResolvedText(std::string text, const ConstantContext& context, std::string_view language) {
  // Each {cm:} in turn; one that is found nowhere keeps its constant.
  for (std::size_t from = 0;;) {
    // The search runs on a lower-case copy, so {CM: matches too; positions are the same in both.
    const std::size_t at = AsciiLower(text).find("{cm:", from);
    if (at == std::string::npos) return text;
    const TCMRec cm = ParseCMConstant(std::string_view(text).substr(at));
    std::string key = std::string(language) + "." + cm.name;
    // The language-qualified key, such as english.AppDesc, wins; the plain name is used when there
    // is no language or no such key.
    if (language.empty() || !CustomMessageExists(context, key)) key = cm.name;
    if (!CustomMessageExists(context, key)) {
      // An unknown message leaves its constant in place, and the search resumes after it.
      from = at + cm.whole.size();
      continue;
    }
    std::vector<std::string> args;
    std::string arg;
    for (char c : cm.args) {
      // Arguments split at every comma without quoting: "x," gives x and an empty second argument,
      // while no argument text gives none.
      if (c == ',') args.push_back(std::exchange(arg, {}));
      else arg += c;
    }
    if (!cm.args.empty()) args.push_back(arg);
    const std::string message = FormatMessage(ReadCustomMessage(context, key), args);
    text.replace(at, cm.whole.size(), message);
    // Resuming after the inserted message keeps any {cm:} inside it from being expanded.
    from = at + message.size();
  }
}

}  // namespace

void ResolveChoiceTexts(SetupComponents& components, const ConstantContext& context, std::string_view language) {
  // Only descriptions are resolved; names, types and component lists keep their text.
  for (auto* group : {&components.types, &components.components, &components.tasks})
    for (SetupChoice& choice : *group) choice.description = ResolvedText(choice.description, context, language);
}

}  // namespace tavrix
