// components: the script's [Types], [Components] and [Tasks], and the files of each component.
#include <cstdio>

#include "cli/commands.h"
#include "cli/json_text.h"
#include "script/setup_components.h"

namespace tavrix::cli {

namespace {

std::string JsonList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + JsonString(items[i]);
  return out + "]";
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
  return out;
}

void PrintJson(const SetupComponents& c) {
  auto group = [](const char* key, const std::vector<SetupChoice>& choices, bool last) {
    std::printf(" %s: [", JsonString(key).c_str());
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const SetupChoice& x = choices[i];
      std::printf("%s\n  {\"name\": %s, \"description\": %s", i ? "," : "", JsonString(x.name).c_str(),
                  JsonString(x.description).c_str());
      if (std::string(key) == "components")
        std::printf(", \"types\": %s, \"files\": %s", JsonList(x.types).c_str(), JsonList(x.files).c_str());
      if (std::string(key) == "tasks") std::printf(", \"components\": %s", JsonList(x.components).c_str());
      std::printf("}");
    }
    std::printf("]%s\n", last ? "" : ",");
  };
  std::printf("{\n");
  group("types", c.types, false);
  group("components", c.components, false);
  group("tasks", c.tasks, true);
  std::printf("}\n");
}

void PrintText(const SetupComponents& c) {
  std::printf("[Types]\n");
  for (const auto& t : c.types) std::printf("%s\t%s\n", t.name.c_str(), t.description.c_str());
  std::printf("\n[Components]\n");
  for (const auto& x : c.components) {
    std::printf("%s\t%s\ttypes: %s\n", x.name.c_str(), x.description.c_str(), Joined(x.types).c_str());
    for (const auto& file : x.files) std::printf("  %s\n", file.c_str());
  }
  std::printf("\n[Tasks]\n");
  for (const auto& t : c.tasks)
    std::printf("%s\t%s%s%s\n", t.name.c_str(), t.description.c_str(), t.components.empty() ? "" : "\tcomponents: ",
                Joined(t.components).c_str());
}

}  // namespace

int ComponentsCommand(CliSession& session, const CliArguments& arguments) {
  if (session.state.Script.Lines.empty()) {
    session.messages.Error(session.texts.Get("Msg25"));
    return kExitFailed;
  }
  const SetupComponents components = ReadSetupComponents(session.state.Script.Lines);
  if (arguments.json) PrintJson(components);
  else PrintText(components);
  return kExitDone;
}

}  // namespace tavrix::cli
