// Reading stored file data as one stream: from the installer itself, or from the slice
// files setup-1.bin, setup-2.bin ... (setup-1a.bin ... with several slices a disk).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "innounp/inno/stream/input_file.h"

namespace tavrix::inno {

// kDamaged: the data fails to decode (or a slice is malformed); kEndsEarly: the stored
// data ends before the file does.
enum class DataStatus { kOk, kMissingSlice, kDamaged, kEndsEarly };

// The file name of slice `slice` (counting from 0) for the installer at `installerPath`.
std::string SliceFileName(const std::string& installerPath, std::uint32_t slice,
                          std::uint32_t slicesPerDisk);

class SliceReader {
 public:
  // `embeddedData`: where the data starts inside the installer; 0 when it lies in slices.
  // `onOpen` hears the path of each slice file opened.
  SliceReader(std::string installerPath, std::uint64_t embeddedData, std::uint32_t slicesPerDisk,
              std::function<void(const std::string&)> onOpen);

  DataStatus Seek(std::uint32_t slice, std::uint64_t offset);
  // Reads up to `size` bytes, going on into the next slice at the end of one; `got` is 0
  // only at the end of the data.
  DataStatus Read(char* buffer, std::size_t size, std::size_t& got);
  // The slice file the last failure was about.
  const std::string& FailedPath() const { return failed_; }

 private:
  DataStatus OpenSlice(std::uint32_t slice);

  std::string installer_;
  std::uint64_t embedded_;
  std::uint32_t perDisk_;
  std::function<void(const std::string&)> onOpen_;
  InputFile file_;
  std::uint32_t slice_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t end_ = 0;  // where this slice's data ends
  std::uint64_t dataStart_ = 0;  // where it starts: after the slice's header
  bool open_ = false;
  std::string failed_;
};

}  // namespace tavrix::inno
