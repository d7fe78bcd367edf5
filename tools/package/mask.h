// Name masks of installer paths: '*' any run of characters, '?' one, A-Z without case.
#pragma once
#include <string_view>

namespace tavrix::package {

bool MaskMatches(std::string_view mask, std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace tavrix::package
