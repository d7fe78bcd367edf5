// The installation script reconstructed from the setup headers, in the script language's
// own syntax: [Setup] key=value lines, then one parameter line per entry.
#pragma once
#include <string>

#include "innounp/inno/records/setup_info.h"

namespace tavrix::inno {

// The file names the script gives the embedded language files: embedded\<name>.isl.
std::string LanguageFileName(const LanguageEntry& language);

// A stored path as the listing shows it (and the script's Source names it): control
// characters, line breaks above all, which would forge lines, become "_".
std::string ListedPath(std::string path);

// Lines end in CR LF; the first reads ";InnoSetupVersion=5.5.7 (Unicode)".
std::string WriteScript(const SetupInfo& info);

}  // namespace tavrix::inno
