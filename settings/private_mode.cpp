/*
 * Applies private mode to loading and saving: trace keys are stored empty, dialogs start in the
 * home folder, and history lists are neither read nor kept. ReadHistory and WriteHistory share one
 * quoting rule, so an entry survives a write followed by a read unchanged.
 */
#include "settings/private_mode.h"

#include "core/ascii_text.h"

#include "platform/folders.h"

namespace tavrix {

namespace {

bool IsQuoted(std::string_view entry) {
  return entry.size() >= 2 && entry.front() == '"' && entry.back() == '"';
}

}  // namespace

bool IsPrivateTraceKey(std::string_view key) {
  // Keys are compared without regard to case, so "lastopendir" counts too.
  for (std::string_view trace : {"LastOpenDir", "MainSearchPhrase", "ExtractCBLastDir",
                                 "ViewerLastSaveDir", "InnoRsrchLastDir1", "InnoRsrchLastDir2"})
    if (EqualsNoCase(key, trace)) return true;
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
  std::vector<std::string> entries = image.ListEntries(section);
  for (std::string& entry : entries)
    if (IsQuoted(entry)) entry = entry.substr(1, entry.size() - 2);
  return entries;
}

void WriteHistory(IniImage& image, std::string_view section,
                  const std::vector<std::string>& entries, bool privateMode) {
  std::vector<std::string> stored;
  if (!privateMode) {
    for (const std::string& entry : entries)
      stored.push_back(IsQuoted(entry) || TrimControl(entry).size() != entry.size() ? '"' + entry + '"' : entry);
  }
  image.WriteList(section, stored);
}

}  // namespace tavrix
