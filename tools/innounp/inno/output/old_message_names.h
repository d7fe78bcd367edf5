// The names of the setup messages of the compiler's 4.x releases, in stored order: the
// blocks of 4.0 ("Inno Setup Messages (4.0.0a)", 194 messages) and of 4.1.4 to 4.2
// ("(4.1.4)", 204 messages).
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace tavrix::inno {

// Empty for another count.
std::vector<std::string_view> OldMessageNames(std::size_t count);

}  // namespace tavrix::inno
