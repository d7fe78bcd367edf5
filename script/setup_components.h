// The script's [Types], [Components] and [Tasks], and the [Files] entries each component
// installs (by their Components: parameter).
#pragma once
#include <string>
#include <vector>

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

SetupComponents ReadSetupComponents(const ScriptLines& lines);

// The names a Components:, Types: or Tasks: value asks for: its words without the
// operators (and, or) and the mark "*"; a name after "not" or "!" is left out, since the
// entry applies when that one is not chosen. "main\help" stays one name.
std::vector<std::string> ChoiceNames(const std::string& value);

}  // namespace tavrix
