// Splitting of a one-text command line into arguments by the unpacker's quoting rules.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::platform {

// Blanks and tabs outside quotes separate arguments; a double quote starts or ends
// a quoted stretch and is dropped, so -d"/tmp/w/" becomes -d/tmp/w/.
// Backslashes are ordinary characters. "" alone yields an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

}  // namespace tavrix::platform
