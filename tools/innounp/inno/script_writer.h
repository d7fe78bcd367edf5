// The installation script reconstructed from the setup headers, in the script language's
// own syntax: [Setup] key=value lines, then one parameter line per entry.
#pragma once
#include <string>

#include "innounp/inno/setup_info.h"

namespace tavrix::inno {

// The file names the script gives the embedded language files: embedded\<name>.isl.
std::string LanguageFileName(const LanguageEntry& language);

// Lines end in CR LF; the first reads ";InnoSetupVersion=5.5.7 (Unicode)".
std::string WriteScript(const SetupInfo& info);

}  // namespace tavrix::inno
