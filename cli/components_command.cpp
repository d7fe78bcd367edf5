// components: the script's [Types], [Components] and [Tasks], and the files of each component.
#include <cstdio>
#include <optional>

#include "app/script_steps.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "core/ascii_text.h"
#include "script/script_text.h"
#include "script/setup_components.h"

namespace tavrix::cli {

namespace {

// Gives a JSON array of quoted strings: {"a", "b"} gives ["a", "b"], and an empty list gives [].
std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + JsonString(items[i]);
  return out + "]";
}

// Joins with single spaces: {"full", "compact"} gives "full compact", and an empty list gives "".
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
  return out;
}

void PrintJson(const SetupComponents& c, const std::string& language) {
  // Prints one named array. Component entries also carry types and files, and task entries also
  // carry components. The last flag leaves the trailing comma off the final array.
  auto group = [](const char* key, const std::vector<SetupChoice>& choices, bool last) {
    std::printf(" %s: [", JsonString(key).c_str());
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const SetupChoice& x = choices[i];
      // Every entry except the first starts with a comma, and each entry is on its own indented
      // line.
      std::printf("%s\n  {\"name\": %s, \"description\": %s", i ? "," : "", JsonString(x.name).c_str(),
                  JsonString(x.description).c_str());
      if (std::string(key) == "components")
        std::printf(", \"types\": %s, \"files\": %s", JsonList(x.types).c_str(), JsonList(x.files).c_str());
      if (std::string(key) == "tasks") std::printf(", \"components\": %s", JsonList(x.components).c_str());
      std::printf("}");
    }
    std::printf("]%s\n", last ? "" : ",");
  };
  std::printf("{%s, \"language\": %s,\n", JsonSchemaMember().c_str(), JsonText(language).c_str());
  group("types", c.types, false);
  group("components", c.components, false);
  group("tasks", c.tasks, true);
  std::printf("}\n");
}

// The script's texts shown as lines: a control character in them never reaches the terminal.
void PrintText(const SetupComponents& c) {
  const auto shown = [](const std::string& text) { return PrintableLine(text); };
  std::printf("[Types]\n");
  for (const auto& t : c.types) std::printf("%s\t%s\n", shown(t.name).c_str(), shown(t.description).c_str());
  std::printf("\n[Components]\n");
  for (const auto& x : c.components) {
    std::printf("%s\t%s\ttypes: %s\n", shown(x.name).c_str(), shown(x.description).c_str(),
                shown(Joined(x.types)).c_str());
    for (const auto& file : x.files) std::printf("  %s\n", shown(file).c_str());
  }
  std::printf("\n[Tasks]\n");
  for (const auto& t : c.tasks)
    std::printf("%s\t%s%s%s\n", shown(t.name).c_str(), shown(t.description).c_str(),
                t.components.empty() ? "" : "\tcomponents: ", shown(Joined(t.components)).c_str());
}

// The language the texts are read in: the one asked for, else the installer's first.
// Empty when the script names no languages; nothing for a name the installer lacks.
std::optional<std::string> ChosenLanguage(const std::vector<std::string>& languages, const std::string& asked) {
  // Matching ignores case but returns the installer's own spelling. With {"english", "german"},
  // "GERMAN" gives "german", an empty request gives "english", and "french" gives nullopt.
  if (asked.empty()) return languages.empty() ? std::string() : languages.front();
  for (const std::string& language : languages)
    if (EqualsNoCase(language, asked)) return language;
  return std::nullopt;
}

// Only the component file paths are rewritten. Names and descriptions keep the script's text.
void UsePathForm(SetupComponents& c, bool slashes) {
  for (SetupChoice& component : c.components)
    for (std::string& file : component.files) file = InstallerPath(file, slashes);
}

}  // namespace

int ComponentsCommand(CliSession& session, const CliArguments& arguments) {
  const ScriptState& script = session.state.Script;
  // The components come from the script's lines, so the session must have gone through the full
  // Open that fetches the script. With no lines, the command exits 1.
  if (script.Lines.empty()) {
    session.messages.Error(session.texts.Get("Msg25"));
    return kExitFailed;
  }
  const std::vector<std::string> languages = LanguageItems(script.LanguageNames);
  const std::optional<std::string> language = ChosenLanguage(languages, arguments.language);
  // An unknown language name exits with the usage code 2, not 1. The message lists the installer's
  // languages, or "none".
  if (!language) {
    std::string names;
    for (const std::string& name : languages) names += (names.empty() ? "" : ", ") + name;
    session.messages.Error("the installer has no language " + arguments.language + "; its languages: " +
                           (names.empty() ? "none" : names));
    return kExitUsage;
  }
  // The order matters: entries are read in the chosen language, then their texts have the script's
  // constants resolved, and only then are the paths rewritten for printing.
  SetupComponents components = ReadSetupComponents(script.Lines, *language);
  ResolveChoiceTexts(components, ScriptConstants(script), *language);
  UsePathForm(components, arguments.slashes);
  if (arguments.json) PrintJson(components, *language);
  else PrintText(components);
  return kExitDone;
}

}  // namespace tavrix::cli
