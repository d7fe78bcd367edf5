/*
 * Performs the Extract dialog's Continue checks and sums the bytes a job would extract.
 * ValidateContinue checks in order that the installer exists, a destination is typed, the
 * subfolder stays inside it, the folder can be created and its volume has room for the total; the
 * first failure returns its message with no folder set. File system access goes through
 * ContinueHost, so a caller can supply its own.
 */
#include "extract/extract_validation.h"

#include <filesystem>
#include <limits>
#include <sys/stat.h>

#include "contents/file_list.h"
#include "core/ascii_text.h"
#include "core/message_owners.h"
#include "platform/folders.h"
#include "settings/message_keys.h"

namespace tavrix {

namespace {

constexpr char kSep = platform::kSeparator;

// Builds a refusal: the key's text, with value filled into its pattern when given, as an OK
// message owned by the Extract dialog; extractionFolder stays empty, which marks the result as
// refused.
ContinueResult Refuse(const LanguageTexts& texts, std::string_view key, MsgKind kind,
                      const std::string& value = {}) {
  ContinueResult result;
  std::string text = value.empty() ? texts.Get(key) : FillPattern(texts.Get(key), {value});
  result.message = OkMessage(std::move(text), kind, texts);
  result.message->owner = kExtractDialogName;
  result.messageKey = key;
  return result;
}

// Sizes summed as signed 64-bit numbers, stopping at the largest instead of wrapping.
void AddSize(std::int64_t& total, std::uint64_t bytes) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // Room is checked before adding so the sum cannot overflow. Example: a total 10 below the
  // maximum plus 20 bytes gives the maximum.
  total = bytes > static_cast<std::uint64_t>(kMax - total) ? kMax : total + static_cast<std::int64_t>(bytes);
}

// A "." or ".." step in the folder name would place the folder beside or above the
// destination instead of inside it.
bool LeavesDestination(std::string_view name) {
  std::size_t start = 0;
  // The <= lets an empty step after a final separator be visited. Example with "/": "a/.." yields
  // "a", then "..", and returns true; "a/" yields "a" and "", then start passes the size.
  while (start <= name.size()) {
    std::size_t end = name.find(kSep, start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view step = TrimControl(name.substr(start, end - start));
    if (step == "." || step == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::int64_t TotalSizeForMode(const FileList& list, ExtractMode mode,
                              const std::vector<std::size_t>& selectedRows) {
  std::int64_t total = 0;
  switch (mode) {
    case ExtractMode::Selected:
      // Row numbers beyond the list are skipped rather than refused.
      for (std::size_t row : selectedRows)
        if (row < list.Count()) AddSize(total, list.Bytes(row));
      break;
    case ExtractMode::App:
      for (std::size_t row = 0; row < list.Count(); ++row)
        if (ContainsNoCase(list.Caption(row), "{app}")) AddSize(total, list.Bytes(row));
      break;
    case ExtractMode::All:
      for (std::size_t row = 0; row < list.Count(); ++row) AddSize(total, list.Bytes(row));
      break;
  }
  return total;
}

ContinueHost DefaultContinueHost() {
  ContinueHost host;
  host.fileExists = [](const std::string& path) {
    struct stat info {};
    // Only a regular file passes; a folder at the installer's path counts as missing.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  };
  host.createFolders = [](const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success is judged by the folder existing afterwards, so a folder that was already there
    // passes too.
    return std::filesystem::is_directory(folder, ec);
  };
  // A relative folder is asked by its absolute form, so its parents can be climbed.
  host.freeSpace = [](const std::string& path) -> std::optional<std::uint64_t> {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // A path that cannot be made absolute gives no value, which ValidateContinue treats as no free
    // space.
    return ec ? std::nullopt : platform::FreeSpace(absolute.string());
  };
  return host;
}

std::string SubfolderName(std::string name, const std::string& noneText) {
  // Example with "/": "/sub" becomes "sub"; "/" and "//" arrive as "" and "/", and the second is
  // cleared; "///" becomes "//" and is cleared.
  if (!name.empty() && name.front() == kSep) name.erase(0, 1);
  if (name == std::string(1, kSep) || name == std::string(2, kSep) || name == noneText) name.clear();
  return name;
}

ContinueResult ValidateContinue(const ContinueRequest& request, const LanguageTexts& texts,
                                const ContinueHost& host) {
  if (!host.fileExists(request.installer))
    return Refuse(texts, kFileDoesNotExist, MsgKind::Error, request.installer);
  if (request.destination.empty()) return Refuse(texts, kChooseAFolder, MsgKind::Information);

  const std::string destination = WithTrailingSeparator(request.destination);
  const std::string subfolder = SubfolderName(request.folderName, request.noneText);
  // The subfolder is checked before any folder is made, so a refused name creates nothing.
  if (LeavesDestination(subfolder)) return Refuse(texts, kCannotCreateNamedFolder, MsgKind::Error, destination + subfolder);
  // Trailing blanks go before the folder is made: Linux would keep them in its name.
  std::string folder = destination + subfolder;
  // Destination is non-empty here, so back() is valid. Example: "/out/" with subfolder "x  " gives
  // "/out/x  ", trimmed to "/out/x" and closed with "/" again; with no subfolder the destination's
  // own separator is removed and put back.
  if (folder.back() == kSep) folder.pop_back();
  while (!folder.empty() && folder.back() == ' ') folder.pop_back();
  folder.push_back(kSep);
  if (!host.createFolders(folder)) return Refuse(texts, kCannotCreateNamedFolder, MsgKind::Error, folder);

  // A volume whose free space cannot be read counts as full: the extraction is refused.
  std::optional<std::uint64_t> free = host.freeSpace(folder);
  // -1 stands for unreadable free space, so any total, even zero, exceeds it.
  std::int64_t available = -1;
  if (free) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Free space above the signed maximum is capped so it compares correctly with the signed
    // total.
    available = static_cast<std::int64_t>(*free > kMax ? kMax : *free);
  }
  if (request.totalSize > available) return Refuse(texts, kNotEnoughSpace, MsgKind::Error, folder);

  ContinueResult result;
  // Success leaves message empty; destination keeps its added separator for the history.
  result.extractionFolder = folder;
  result.destination = destination;
  return result;
}

}  // namespace tavrix
