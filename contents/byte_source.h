// Bounds-checked random access to bytes, from memory or from a file, so that a reader
// of untrusted files fetches only the ranges it needs and can never read past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // The bytes [offset, offset + count), or nothing when any of them lies outside.
  std::optional<std::string> Read(std::uint64_t offset, std::size_t count);
  std::optional<std::uint16_t> U16(std::uint64_t offset);
  std::optional<std::uint32_t> U32(std::uint64_t offset);

 protected:
  // Called only with a range that lies inside Size().
  virtual bool ReadInside(std::uint64_t offset, std::size_t count, char* out) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }

 protected:
  bool ReadInside(std::uint64_t offset, std::size_t count, char* out) override;

 private:
  std::string_view bytes_;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::string& path);
  bool IsOpen() const { return open_; }
  std::uint64_t Size() const override { return size_; }

 protected:
  bool ReadInside(std::uint64_t offset, std::size_t count, char* out) override;

 private:
  std::ifstream file_;
  std::uint64_t size_ = 0;
  bool open_ = false;
};

// Little-endian numbers from bytes already checked to be long enough.
inline std::uint16_t LoadU16(const char* p) {
  return std::uint16_t(std::uint8_t(p[0]) | (std::uint8_t(p[1]) << 8));
}
inline std::uint32_t LoadU32(const char* p) {
  return std::uint32_t(LoadU16(p)) | (std::uint32_t(LoadU16(p + 2)) << 16);
}

}  // namespace tavrix
