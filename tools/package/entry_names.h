// Which installer paths are safe to show and to write: one rule for the packer and the unpacker.
#pragma once
#include <string>
#include <string_view>

namespace tavrix::package {

// True for a path of names joined by single backslashes, each name neither empty nor
// "." nor "..", holding no slash and no control character. Anything else could forge
// output lines, name a file the list does not show, or lead out of a target folder.
bool IsSafeEntryPath(std::string_view path);

// The path with each control character shown as '?', fit for one line of output.
std::string Printable(std::string_view path);

}  // namespace tavrix::package
