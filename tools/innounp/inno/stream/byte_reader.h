// Bounded little-endian reading of decoded setup records; every overrun is a FormatError.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrix::inno {

// Damaged or unexpected installer data; the message says what was being read.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Data that fails its own checksum or is cut short: a damaged copy, not a layout this
// reader does not know.
class DamagedDataError : public FormatError {
 public:
  using FormatError::FormatError;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }
  std::uint64_t U64() { return Number(8); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  bool Bool() { return U8() != 0; }
  // An enumeration byte that must be below `count`.
  unsigned Enum(unsigned count, const char* what);
  // A set of `bits` flags stored as Pascal sets are: whole bytes, 3 bytes padded to 4.
  std::uint64_t Flags(unsigned bits);

  std::string_view Take(std::size_t size);
  std::string Bytes(std::size_t size) { return std::string(Take(size)); }
  // A length-prefixed byte string; the length is checked against the bytes present.
  std::string String();
  void Skip(std::size_t size) { Take(size); }

  std::size_t Position() const { return pos_; }
  std::size_t Left() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  std::uint64_t Number(std::size_t size);

  std::string_view data_;
  std::size_t pos_ = 0;
};

// Little-endian numbers from raw bytes (the caller checked the size).
std::uint32_t LoadU32(const char* p);
std::uint16_t LoadU16(const char* p);

}  // namespace tavrix::inno
