// A small file list and dumps that write nothing, for the extraction tests (their private
// folder and file helpers are the shared ones).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contents/file_list.h"
#include "extract/extraction_report.h"
#include "support/temp_folder.h"

namespace tavrix::test {

struct ListRow {
  const char* folder;
  const char* name;
  std::uint64_t bytes;
};

inline void Fill(FileList& list, const std::vector<ListRow>& rows) {
  for (const auto& row : rows) list.Add(row.folder, row.name, row.bytes, 0, BundledState::No, 0);
}

// Dumps that write nothing, for tests of what comes around them.
inline SectionDumps NoDumps() {
  auto nothing = [](const std::string&) { return DumpResult{}; };
  return {nothing, nothing, nothing, nullptr};
}

}  // namespace tavrix::test
