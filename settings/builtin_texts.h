// The built-in English interface texts, the table every translation overrides.
#pragma once
#include <string_view>
#include <utility>
#include <vector>

namespace tavrix {

const std::vector<std::pair<std::string_view, std::string_view>>& BuiltInTexts();

}  // namespace tavrix
