/*
 * Turns the absolute addresses after x86 E8/E9 bytes back into relative ones, either as a stream
 * (CallFilterDecoder) or over one whole buffer (UndoCallTransform). Decode may get the data split
 * anywhere: position_ counts every byte seen, and an address cut off by a piece's end waits in
 * address_ until the next call, so Finish must follow the last Decode.
 */
#include "innounp/inno/stream/call_filter.h"

namespace tavrix::inno {

namespace {
constexpr std::uint32_t kBlock = 0x10000;  // calls never straddle these block borders
}

void CallFilterDecoder::DecodeBefore52(std::string_view in, std::string& out) {
  out.reserve(out.size() + in.size());
  for (const char ch : in) {
    auto byte = static_cast<unsigned char>(ch);
    if (need_ == 0) {
      // The address was made absolute by adding where the instruction ends.
      if (byte == 0xE8 || byte == 0xE9) {
        // Subtracting the instruction's end is done by adding its negation byte by byte. For
        // example, with E8 at position 0x10 and address bytes 05 00 00 00, carry 0xFFFFFFEB + 5
        // yields F0 FF FF FF, which is 0x05 - 0x15.
        carry_ = 0u - (position_ + 5);
        need_ = 4;
      }
    } else {
      carry_ += byte;
      byte = static_cast<unsigned char>(carry_);
      carry_ >>= 8;
      --need_;
    }
    out.push_back(static_cast<char>(byte));
    ++position_;
  }
}

void CallFilterDecoder::Decode(std::string_view in, std::string& out) {
  if (before52_) return DecodeBefore52(in, out);
  out.reserve(out.size() + in.size() + 4);
  const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
  std::size_t i = 0;
  while (i < in.size()) {
    if (need_ > 0) {
      address_[4 - need_] = bytes[i++];
      ++position_;
      if (--need_ > 0) continue;
      if (address_[3] == 0x00 || address_[3] == 0xFF) {
        // position_ now points past the fourth address byte, the instruction's end, and only 24
        // bits take part. For example, an absolute 0x000100 seen at 0x000180 gives rel 0xFFFF80.
        const std::uint32_t at = position_ & 0xFFFFFF;
        std::uint32_t rel = address_[0] | (address_[1] << 8) | (address_[2] << 16);
        rel -= at;
        address_[0] = static_cast<unsigned char>(rel);
        address_[1] = static_cast<unsigned char>(rel >> 8);
        address_[2] = static_cast<unsigned char>(rel >> 16);
        if (flip_ && (rel & 0x800000)) address_[3] = static_cast<unsigned char>(~address_[3]);
      }
      out.append(reinterpret_cast<const char*>(address_), 4);
      continue;
    }
    // Copy the run up to the next E8/E9 in one piece.
    std::size_t next = i;
    while (next < in.size() && (bytes[next] & 0xFE) != 0xE8) ++next;
    if (next < in.size()) ++next;  // the call byte itself passes unchanged
    out.append(in.data() + i, next - i);
    position_ += static_cast<std::uint32_t>(next - i);
    const bool call = (bytes[next - 1] & 0xFE) == 0xE8;
    i = next;
    // The call byte and its four address bytes must fit in one 64 KiB block. A call byte at block
    // offset 0xFFFB leaves 5 bytes and is converted; one at 0xFFFC is passed through.
    if (call && kBlock - ((position_ - 1) % kBlock) >= 5) need_ = 4;
  }
}

void UndoCallTransform(std::string& bytes, bool flipHighByte) {
  if (bytes.size() < 5) return;
  auto* b = reinterpret_cast<unsigned char*>(bytes.data());
  const std::size_t end = bytes.size() - 4;
  for (std::size_t i = 0; i < end;) {
    if ((b[i++] & 0xFE) != 0xE8) continue;
    if (b[i + 3] == 0x00 || b[i + 3] == 0xFF) {
      const auto at = static_cast<std::uint32_t>(i + 4) & 0xFFFFFF;
      const std::uint32_t rel = (b[i] | (b[i + 1] << 8) | (b[i + 2] << 16)) - at;
      if (flipHighByte && (rel & 0x800000)) b[i + 3] = static_cast<unsigned char>(~b[i + 3]);
      b[i] = static_cast<unsigned char>(rel);
      b[i + 1] = static_cast<unsigned char>(rel >> 8);
      b[i + 2] = static_cast<unsigned char>(rel >> 16);
    }
    // The four address bytes are skipped whether converted or not, so an E8/E9 among them never
    // starts another address.
    i += 4;
  }
}

void CallFilterDecoder::Finish(std::string& out) {
  if (need_ == 0 || before52_) return;
  out.append(reinterpret_cast<const char*>(address_), 4 - need_);
  need_ = 0;
}

}  // namespace tavrix::inno
