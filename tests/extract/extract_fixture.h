// A private folder per test, a small file list, and file helpers for the extraction tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contents/file_list.h"
#include "extract/extraction_report.h"

namespace tavrix::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-extract-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // The folder, ending with "/".
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + relative; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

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
