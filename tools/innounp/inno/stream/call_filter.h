// Undoing the compiler's x86 call-instruction transform of executable file data: the
// relative address after each E8/E9 byte was made absolute to help compression.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix::inno {

class CallFilterDecoder {
 public:
  // Since 5.3.9 the high byte of a converted address is also flipped for negative offsets.
  explicit CallFilterDecoder(bool flipHighByte) : flip_(flipHighByte) {}
  // Before 5.2 every E8/E9 was followed by an address made absolute, with no block
  // borders and no test of its high byte; undone byte by byte with a carry.
  static CallFilterDecoder Before52() {
    CallFilterDecoder d(false);
    d.before52_ = true;
    return d;
  }
  // Appends the decoded bytes of `in` to `out`; up to four bytes of an address cut by the
  // end of `in` are held back for the next call.
  void Decode(std::string_view in, std::string& out);
  // Appends the held-back bytes unchanged: the data ended inside an instruction.
  void Finish(std::string& out);

 private:
  void DecodeBefore52(std::string_view in, std::string& out);

  bool flip_;
  bool before52_ = false;
  std::uint32_t carry_ = 0;     // before 5.2: what is still to be subtracted
  std::uint32_t position_ = 0;  // bytes seen so far (wraps like the original 32-bit counter)
  unsigned need_ = 0;           // address bytes still to come
  unsigned char address_[4] = {};
};

// The same undone over one whole buffer at once, as the loader does for the setup program:
// no 64 KiB block borders, and the last four bytes never start an address.
void UndoCallTransform(std::string& bytes, bool flipHighByte);

}  // namespace tavrix::inno
