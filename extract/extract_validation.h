// What the Extract dialog checks on Continue before a job may start: the installer is
// still there, a destination is named and can be created, and its volume has room.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extract/extract_options.h"
#include "settings/language_texts.h"
#include "settings/message_text.h"

namespace tavrix {

class FileList;

// Bytes the chosen mode extracts, by the sizes the list holds: all rows, the selected
// rows (in any order), or the rows whose folder mentions {app} in any letter case.
std::int64_t TotalSizeForMode(const FileList& list, ExtractMode mode,
                              const std::vector<std::size_t>& selectedRows);

// The host services Continue asks; the defaults use the file system.
struct ContinueHost {
  std::function<bool(const std::string& path)> fileExists;
  std::function<bool(const std::string& folder)> createFolders;  // with all parents
  std::function<std::optional<std::uint64_t>(const std::string& path)> freeSpace;
};
ContinueHost DefaultContinueHost();

struct ContinueRequest {
  std::string installer;    // the loaded installer
  std::string destination;  // the destination text as typed
  std::string folderName;   // the directory-name text
  std::string noneText;     // "-none-" in the interface language
  std::int64_t totalSize = 0;
};

struct ContinueResult {
  // Set when the job may start: the folder, ending with exactly one separator.
  std::string extractionFolder;
  // Otherwise the one message to show (owned by the dialog) and its language key.
  std::optional<MessageRequest> message;
  std::string messageKey;
  // The destination to record in the history (set with extractionFolder).
  std::string destination;
};

ContinueResult ValidateContinue(const ContinueRequest& request, const LanguageTexts& texts,
                                const ContinueHost& host = DefaultContinueHost());

// The subfolder name as used: one leading separator dropped; a lone separator, two of
// them, or the none text mean no subfolder.
std::string SubfolderName(std::string name, const std::string& noneText);

}  // namespace tavrix
