// The script's [Types], [Components] and [Tasks], and the [Files] entries each component
// installs (by their Components: parameter).
#pragma once
#include <string>
#include <vector>

#include "script/constant_context.h"
#include "script/script_state.h"

namespace tavrix {

struct SetupChoice {
  std::string name;
  std::string description;
  std::vector<std::string> types;       // a component's Types:
  std::vector<std::string> components;  // a task's Components:
  std::vector<std::string> files;       // a component's [Files] sources, in script order
};

struct SetupComponents {
  std::vector<SetupChoice> types, components, tasks;
};

// With a language, the entries (and files) whose Languages: leave it out are left out too.
SetupComponents ReadSetupComponents(const ScriptLines& lines, std::string_view language = {});

// The descriptions' {cm:} constants as Setup shows them in language: that language's
// message, else the message for all languages, with %1 to %9 taken from the constant's
// arguments. A message found nowhere leaves its constant.
void ResolveChoiceTexts(SetupComponents& components, const ConstantContext& context, std::string_view language);

// The names a Components:, Types: or Tasks: value asks for: its words without the
// operators (and, or) and the mark "*"; a name after "not" or "!" is left out, since the
// entry applies when that one is not chosen. "main\help" stays one name.
std::vector<std::string> ChoiceNames(const std::string& value);

}  // namespace tavrix
