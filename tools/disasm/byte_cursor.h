// A bounds-checked little-endian reader over the bytes of a compiled script.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tavrix::disasm {

// Every read checks the bytes left; a failed read consumes nothing.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes, std::size_t pos = 0) : bytes_(bytes), pos_(pos) {}

  bool U8(std::uint8_t& v) { return Raw(&v, 1); }
  bool U16(std::uint16_t& v) { return Raw(&v, 2); }
  bool U32(std::uint32_t& v) { return Raw(&v, 4); }
  bool Raw(void* out, std::size_t n) {
    if (n > Left()) return false;
    if (n != 0) std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  // `n` bytes as they stand; the count is checked before anything is allocated.
  bool Bytes(std::uint64_t n, std::string& out) {
    if (n > Left()) return false;
    out.assign(bytes_.substr(pos_, static_cast<std::size_t>(n)));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  // A text behind a 32-bit length.
  bool Text32(std::string& out) {
    std::uint32_t n = 0;
    const std::size_t start = pos_;
    if (!U32(n) || !Bytes(n, out)) {
      pos_ = start;
      return false;
    }
    return true;
  }

  std::size_t Pos() const { return pos_; }
  std::size_t Left() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_;
};

}  // namespace tavrix::disasm
