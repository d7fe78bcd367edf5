#include "settings/private_mode.h"

#include "platform/folders.h"

namespace tavrix {

bool IsPrivateTraceKey(std::string_view key) {
  for (std::string_view trace : {"LastOpenDir", "MainSearchPhrase", "ExtractCBLastDir",
                                 "ViewerLastSaveDir", "InnoRsrchLastDir1", "InnoRsrchLastDir2"})
    if (SameName(key, trace)) return true;
  return false;
}

std::string ValueForSave(bool privateMode, std::string_view key, std::string value) {
  return privateMode && IsPrivateTraceKey(key) ? std::string() : value;
}

std::string StartFolder(bool privateMode, const std::string& stored) {
  return privateMode || stored.empty() ? platform::HomeFolder() : stored;
}

std::vector<std::string> ReadHistory(const IniImage& image, std::string_view section,
                                     bool privateMode) {
  if (privateMode) return {};
  return image.ListEntries(section);
}

void WriteHistory(IniImage& image, std::string_view section,
                  const std::vector<std::string>& entries, bool privateMode) {
  image.WriteList(section, privateMode ? std::vector<std::string>{} : entries);
}

}  // namespace tavrix
