// The program's four positional command-line parameters and the "-Pos:" placement rule.
#pragma once
#include "settings/centering.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix {

// Position 1: installer path; 2: "-Pos:"; 3: "-WDir:"; 4: "-ForceLoad". A parameter counts
// when it holds its keyword anywhere, but only in its own position.
struct StartupParameters {
  std::string installer;
  std::optional<std::string> posValue;    // text after the first five characters
  std::optional<std::string> workFolder;  // text after the first six characters
  bool forceLoad = false;
};

// args: the parameters without the program's own name.
StartupParameters ReadStartupParameters(const std::vector<std::string>& args);

// "left;top;width;height;" as four integers; nothing when any of them is no integer.
std::optional<WindowRect> ParsePosValue(std::string_view value);

// Where the window goes for a "-Pos:" value: 20 pixels right of and below the given
// position, with the given size, when that position lies within 20 pixels of the
// window's current one; nothing (stay put) otherwise or when the value is malformed.
std::optional<WindowRect> PlaceByPosValue(std::string_view value, const WindowRect& current);

}  // namespace tavrix
