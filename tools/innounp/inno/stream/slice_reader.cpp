/*
 * Presents stored file data as one byte stream, taken either from a region of the installer itself
 * or from numbered slice files beside it. SliceFileName builds each slice's path. OpenSlice opens
 * a slice, checks its header and records where its data ends. Seek places the stream at an offset
 * within a slice, and Read copies bytes, moving on to the next slice when one runs out. The open
 * file, current slice, position and data end are state shared by these methods, so Seek must come
 * before the first Read, which otherwise reports kDamaged.
 */
#include "innounp/inno/stream/slice_reader.h"

#include <algorithm>
#include <cstring>

#include "innounp/inno/stream/byte_reader.h"

namespace tavrix::inno {

namespace {
constexpr std::size_t kSliceHeader = 12;      // "idska32" 0x1A, then the slice's 32-bit total size
constexpr std::size_t kWideSliceHeader = 16;  // from 6.5.2: "idskb32" 0x1A and a 64-bit size
}

// Only '/' separates folders here. For "/x/setup.exe" and slice 2 with one slice a disk, the
// folder is "/x/", the base is "setup" and the number is "3", giving "/x/setup-3.bin". With 2
// slices a disk, slice 3 gives 3/2+1 = 2 and 'a'+1 = 'b', so "setup-2b.bin".
std::string SliceFileName(const std::string& installerPath, std::uint32_t slice,
                          std::uint32_t slicesPerDisk) {
  const auto slash = installerPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : installerPath.substr(0, slash + 1);
  std::string base = installerPath.substr(folder.size());
  const auto dot = base.find_last_of('.');
  // dot > 0 keeps a name that only starts with a dot whole instead of emptying it.
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  // A base such as "setup-0" loses its "-0", so the slices are named setup-1.bin and so on, not
  // setup-0-1.bin.
  if (base.size() > 2 && base.compare(base.size() - 2, 2, "-0") == 0) base.erase(base.size() - 2);
  std::string number;
  if (slicesPerDisk <= 1) {
    // Widened to 64 bits so slice 0xFFFFFFFF yields 4294967296 rather than wrapping to 0.
    number = std::to_string(std::uint64_t{slice} + 1);
  } else {
    // The constructor clamps perDisk_ to 1..26, so for the reader's own calls the letter stays
    // within 'a'..'z'.
    number = std::to_string(slice / slicesPerDisk + 1) + static_cast<char>('a' + slice % slicesPerDisk);
  }
  return folder + base + "-" + number + ".bin";
}

SliceReader::SliceReader(std::string installerPath, std::uint64_t embeddedData,
                         std::uint32_t slicesPerDisk, std::function<void(const std::string&)> onOpen)
    : installer_(std::move(installerPath)),
      embedded_(embeddedData),
      perDisk_(std::clamp<std::uint32_t>(slicesPerDisk, 1, 26)),
      onOpen_(std::move(onOpen)) {}

// Reopening the slice that is already open is skipped. With embedded data only slice 0 exists, and
// its end is the installer's size.
DataStatus SliceReader::OpenSlice(std::uint32_t slice) {
  if (open_ && slice_ == slice) return DataStatus::kOk;
  // Cleared first so that any failure below leaves the reader closed, and a later Read then
  // reports kDamaged.
  open_ = false;
  int error = 0;
  if (embedded_ != 0) {
    if (slice != 0 || !file_.Open(installer_, error)) return DataStatus::kDamaged;
    end_ = file_.Size();
  } else {
    const std::string path = SliceFileName(installer_, slice, perDisk_);
    // Recorded before any check, so FailedPath names this slice whichever of the steps below
    // fails.
    failed_ = path;
    if (!file_.Open(path, error)) return DataStatus::kMissingSlice;
    char header[kWideSliceHeader];
    // The shorter header is read first; 16 bytes are read only once the wide signature is seen.
    if (!file_.ReadExact(0, header, kSliceHeader)) return DataStatus::kDamaged;
    std::size_t headerSize = kSliceHeader;
    if (std::memcmp(header, "idskb32\x1a", 8) == 0) {
      if (!file_.ReadExact(0, header, kWideSliceHeader)) return DataStatus::kDamaged;
      headerSize = kWideSliceHeader;
      // The 64-bit size is stored as its low 32 bits at offset 8 and its high 32 bits at offset
      // 12.
      end_ = LoadU32(header + 8) | static_cast<std::uint64_t>(LoadU32(header + 12)) << 32;
    } else if (std::memcmp(header, "idska32\x1a", 8) == 0 || std::memcmp(header, "idska16\x1a", 8) == 0) {
      end_ = LoadU32(header + 8);
    } else {
      return DataStatus::kDamaged;
    }
    // The size counts the header, so the data lies from headerSize up to end_ in the file; a size
    // below the header or beyond the file is malformed.
    if (end_ > file_.Size() || end_ < headerSize) return DataStatus::kDamaged;
    dataStart_ = headerSize;
    if (onOpen_) onOpen_(path);
  }
  slice_ = slice;
  open_ = true;
  return DataStatus::kOk;
}

// With slice files embedded_ is 0, so the offset counts from the slice file's start, header
// included.
DataStatus SliceReader::Seek(std::uint32_t slice, std::uint64_t offset) {
  const DataStatus status = OpenSlice(slice);
  if (status != DataStatus::kOk) return status;
  position_ = embedded_ + offset;
  // An offset exactly at the end is accepted; the next Read then opens the following slice.
  if (position_ > end_) return DataStatus::kDamaged;
  return DataStatus::kOk;
}

DataStatus SliceReader::Read(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  if (!open_) return DataStatus::kDamaged;
  // This is a loop because a slice may hold no data past its header, in which case the next one is
  // opened at once.
  while (position_ >= end_) {
    if (embedded_ != 0 || slice_ == 0xFFFFFFFFu) return DataStatus::kOk;  // end of the data
    const DataStatus status = OpenSlice(slice_ + 1);
    if (status != DataStatus::kOk) return status;
    position_ = dataStart_;
  }
  // A read never crosses a slice boundary. With 100 bytes left and a size of 4096, got is 100, and
  // the next call moves on to the following slice.
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, end_ - position_));
  if (!file_.ReadExact(position_, buffer, n)) return DataStatus::kDamaged;
  position_ += n;
  got = n;
  return DataStatus::kOk;
}

}  // namespace tavrix::inno
