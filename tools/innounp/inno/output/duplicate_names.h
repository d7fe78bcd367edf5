// Files of an installer that go to one destination name. The installer writes them in
// stored order, each replacing the one before it or not (by version information, then time
// stamps, as its flags say); the copy it would leave in place keeps the plain name, every
// other copy gets a name of its own that says which copy it is: "{app}\bass (copy 2).dll".
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "innounp/inno/records/setup_info.h"

namespace tavrix::inno {

struct ListedFile {
  std::size_t entry = 0;      // index into SetupInfo::files
  std::string path;           // the name it is listed and written under
  bool replacedCopy = false;  // a copy the installer would not leave in place
};

// `entries` are indices of file entries with data, in stored order; the result is in the
// same order. Names compare without letter case, as on Windows.
std::vector<ListedFile> NameCopies(const SetupInfo& s, const std::vector<std::size_t>& entries);

// Whether the installer, finding `existing` in place, writes `incoming` over it.
bool InstallerReplaces(const FileEntry& incoming, const FileLocation& incomingData,
                       const FileEntry& existing, const FileLocation& existingData);

}  // namespace tavrix::inno
