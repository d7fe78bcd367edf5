// The names of the setup messages in the order a compiled messages block stores them.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace tavrix::inno {

// The message names of the compiler generation whose blocks hold `count` messages
// (194 in 4.0, 204 in 4.1.4 to 4.2, 207 up to 5.4, then 220, 221, 240, 243, 261, 266 for 6.4, 281 from 6.5); empty for another count.
std::vector<std::string_view> MessageNames(std::size_t count);

}  // namespace tavrix::inno
