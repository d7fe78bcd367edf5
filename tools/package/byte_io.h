// Little-endian encoding into a growing buffer and bounds-checked decoding from bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tavrix::package {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void U32(std::uint32_t v) { Raw(&v, 4); }
  void U64(std::uint64_t v) { Raw(&v, 8); }
  void Str(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
  }
  void Raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;  // little-endian host assumed, as everywhere this builds
};

// Every read checks the remaining length; after the first failure all reads fail.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  bool U8(std::uint8_t& v) { return Raw(&v, 1); }
  bool U32(std::uint32_t& v) { return Raw(&v, 4); }
  bool U64(std::uint64_t& v) { return Raw(&v, 8); }
  bool Str(std::string& s) {
    std::uint32_t n = 0;
    if (!U32(n) || n > bytes_.size() - pos_) return Fail();
    s.assign(bytes_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Raw(void* p, std::size_t n) {
    if (!ok_ || n > bytes_.size() - pos_) return Fail();
    std::memcpy(p, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  std::size_t Position() const { return pos_; }
  bool Ok() const { return ok_; }

 private:
  bool Fail() {
    ok_ = false;
    return false;
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace tavrix::package
