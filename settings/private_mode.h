// Private mode: the program leaves no trace of what was opened or searched.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "settings/ini_image.h"

namespace tavrix {

// The folder and phrase keys of Options that private mode stores empty.
bool IsPrivateTraceKey(std::string_view key);
// The value to store for key at save: empty for a trace key in private mode.
std::string ValueForSave(bool privateMode, std::string_view key, std::string value);
// The folder a dialog starts in: the home folder in private mode or when nothing is stored.
std::string StartFolder(bool privateMode, const std::string& stored);

// History lists: not read in private mode; written empty in private mode. The reader trims
// values, so an entry with blanks at either end, or one that starts and ends with a double
// quote, is written inside double quotes, which the reader removes again.
std::vector<std::string> ReadHistory(const IniImage& image, std::string_view section,
                                     bool privateMode);
void WriteHistory(IniImage& image, std::string_view section,
                  const std::vector<std::string>& entries, bool privateMode);

}  // namespace tavrix
