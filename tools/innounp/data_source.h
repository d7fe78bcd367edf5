// Reading stored file data from the main file and, for split packages, its slice files.
#pragma once
#include <cstdint>
#include <string>

#include "innounp/console.h"
#include "package/package_format.h"

namespace tavrix::innounp {

enum class SourceStatus { kOk, kMissingSlice, kDamagedSlice, kShortRead };

class DataSource {
 public:
  DataSource(std::string installerPath, std::uint64_t packageStart, Console& console);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  // Makes the slice holding `item` current, printing "Reading slice" when one is opened.
  SourceStatus Prepare(const package::DataItem& item);
  // Reads `size` bytes at `position` within the current item's data.
  SourceStatus Read(const package::DataItem& item, std::uint64_t position, char* buffer,
                    std::size_t size);
  // The slice file the last failure was about.
  const std::string& SlicePath() const { return slicePath_; }

 private:
  std::string installer_;
  std::uint64_t start_;
  Console& console_;
  int main_ = -1;
  int slice_ = -1;
  std::uint32_t sliceNumber_ = 0;
  std::string slicePath_;
};

}  // namespace tavrix::innounp
