// Shell-style patterns on paths inside an installer, as a terminal user writes them.
#pragma once
#include <string_view>

namespace tavrix {

// Whether pattern matches the installer path. Letters compare without case (A to Z), as
// Windows paths do; "/" and "\" are one separator on both sides. "*" is any text within
// one folder name, "**" any text across folders, "?" one character other than a separator.
// A pattern matches the whole path, or a leading folder of it (everything below that
// folder), or, when it holds no separator, the file name alone.
bool PathGlobMatches(std::string_view pattern, std::string_view path);

}  // namespace tavrix
