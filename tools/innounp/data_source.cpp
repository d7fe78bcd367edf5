/*
 * Reads stored data for package items either from the installer itself, offset by the package's
 * start, or from one numbered slice file at a time. Prepare must run for an item before Read,
 * since Read uses only the descriptor Prepare left open. The main file stays open once opened,
 * while the slice descriptor is replaced whenever another slice is needed.
 */
#include "innounp/data_source.h"

#include <fcntl.h>
#include <unistd.h>

#include "package/directory_codec.h"
#include "package/regular_file.h"

namespace tavrix::innounp {

DataSource::DataSource(std::string installerPath, std::uint64_t packageStart, Console& console)
    : installer_(std::move(installerPath)), start_(packageStart), console_(console) {}

DataSource::~DataSource() {
  if (main_ >= 0) close(main_);
  if (slice_ >= 0) close(slice_);
}

SourceStatus DataSource::Prepare(const package::DataItem& item) {
  if (item.slice == 0) {
    std::string ignored;
    if (main_ < 0) main_ = package::OpenRegularFile(installer_, ignored);
    // A main file that cannot be opened is reported as a short read, and opening is tried again on
    // the next call.
    return main_ >= 0 ? SourceStatus::kOk : SourceStatus::kShortRead;
  }
  // A slice already open is kept; switching closes the old one first, so at most one slice
  // descriptor is held.
  if (slice_ >= 0 && sliceNumber_ == item.slice) return SourceStatus::kOk;
  if (slice_ >= 0) close(slice_);
  slice_ = -1;
  slicePath_ = package::SlicePath(installer_, item.slice);
  std::string ignored;
  const int fd = package::OpenRegularFile(slicePath_, ignored);
  if (fd < 0) return SourceStatus::kMissingSlice;
  char header[package::kSliceHeaderSize];
  std::uint32_t number = 0;
  if (pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      !package::DecodeSliceHeader(std::string_view(header, sizeof header), number) ||
      number != item.slice) {
    close(fd);
    return SourceStatus::kDamagedSlice;
  }
  slice_ = fd;
  sliceNumber_ = item.slice;
  console_.Line("Reading slice " + slicePath_);
  return SourceStatus::kOk;
}

SourceStatus DataSource::Read(const package::DataItem& item, std::uint64_t position, char* buffer,
                              std::size_t size) {
  const int fd = item.slice == 0 ? main_ : slice_;
  // Slice offsets count from the slice file's start, while main-file offsets count from the
  // package start.
  const std::uint64_t base = item.slice == 0 ? start_ : 0;
  return package::ReadExactly(fd, base + item.offset + position, buffer, size) ? SourceStatus::kOk
                                                                                : SourceStatus::kShortRead;
}

}  // namespace tavrix::innounp
