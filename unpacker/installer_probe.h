// A cheap installer check the runner uses to word a failure message when it is given no
// other identification.
#pragma once
#include <string>

namespace tavrix {

// True when the first 165000 bytes of the file hold the text "Inno Setup Setup", the start
// of the set-up data identifier. Any failure to read gives false.
bool HoldsSetupDataSignature(const std::string& path);

}  // namespace tavrix
