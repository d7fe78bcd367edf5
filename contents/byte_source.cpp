/*
 * Read checks a range against Size once and only then calls the subclass's ReadInside. The memory
 * source copies from its view; the file source seeks and reads. U16 and U32 build little-endian
 * numbers on top of Read.
 */
#include "contents/byte_source.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/file_exists.h"

namespace tavrix {

std::optional<std::string> ByteSource::Read(std::uint64_t offset, std::size_t count) {
  const std::uint64_t size = Size();
  // The subtraction avoids overflow in offset + count: with size 10, offset 8 and count 4, 4 > 2
  // gives none.
  if (offset > size || count > size - offset) return std::nullopt;
  std::string bytes(count, '\0');
  // A zero count succeeds without touching the source, even when offset equals size.
  if (count > 0 && !ReadInside(offset, count, bytes.data())) return std::nullopt;
  return bytes;
}

std::optional<std::uint16_t> ByteSource::U16(std::uint64_t offset) {
  auto bytes = Read(offset, 2);
  if (!bytes) return std::nullopt;
  return LoadU16(bytes->data());
}

std::optional<std::uint32_t> ByteSource::U32(std::uint64_t offset) {
  auto bytes = Read(offset, 4);
  if (!bytes) return std::nullopt;
  return LoadU32(bytes->data());
}

bool MemorySource::ReadInside(std::uint64_t offset, std::size_t count, char* out) {
  std::memcpy(out, bytes_.data() + offset, count);
  return true;
}

FileSource::FileSource(const std::string& path) {
  if (!FileExists(path)) return;
  file_.open(path, std::ios::binary);
  if (!file_) return;
  file_.seekg(0, std::ios::end);
  auto end = file_.tellg();
  // A negative tellg leaves the source closed with size 0, so every later nonzero read fails.
  if (end < 0) return;
  size_ = std::uint64_t(end);
  open_ = true;
}

bool FileSource::ReadInside(std::uint64_t offset, std::size_t count, char* out) {
  if (!open_) return false;
  // Clearing first resets eof or fail left by an earlier short read, so the seek can take effect.
  file_.clear();
  file_.seekg(std::streamoff(offset));
  file_.read(out, std::streamsize(count));
  return file_.gcount() == std::streamsize(count);
}

}  // namespace tavrix
