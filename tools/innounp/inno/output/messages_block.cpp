/*
 * Checks a compiled messages block and splits it into raw messages. It checks the text prefix, the
 * total size and its complement, and the CRC-32 of the body, then cuts the body at zero characters
 * of the given width.
 */
#include "innounp/inno/output/messages_block.h"

#include <zlib.h>

#include "innounp/inno/stream/byte_reader.h"

namespace tavrix::inno {

namespace {
constexpr std::size_t kTextSize = 64;
constexpr std::size_t kHeaderSize = 16;
}  // namespace

std::optional<MessagesBlock> ReadMessagesBlock(std::string_view data, bool unicode) {
  // The block must be longer than the 80-byte text and header, and must start with the fixed
  // prefix.
  if (data.size() <= kTextSize + kHeaderSize || data.substr(0, 20) != "Inno Setup Messages ") return std::nullopt;
  const char* header = data.data() + kTextSize;
  const std::uint32_t count = LoadU32(header), total = LoadU32(header + 4), notTotal = LoadU32(header + 8);
  const std::uint32_t crc = LoadU32(header + 12);
  // total counts the whole block, including the text and header; notTotal must be its bitwise
  // complement.
  if (total != data.size() || notTotal != ~total) return std::nullopt;
  const std::string_view body = data.substr(kTextSize + kHeaderSize);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  if (crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())) != crc)
    return std::nullopt;
#else
  (void)crc;
#endif
  const std::size_t unit = unicode ? 2 : 1;
  // Each message takes at least its zero character: a count beyond that is damage.
  if (count > body.size() / unit) return std::nullopt;

  MessagesBlock block;
  const std::string_view text = data.substr(0, kTextSize);
  block.versionText = std::string(text.substr(0, text.find('\0')));
  block.messages.reserve(count);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t end = at;
    while (end + unit <= body.size() && (body[end] != 0 || (unicode && body[end + 1] != 0))) end += unit;
    if (end + unit > body.size()) return std::nullopt;  // no zero character ends it
    block.messages.emplace_back(body.substr(at, end - at));
    // Messages lie back to back; any bytes after the last counted message are ignored.
    at = end + unit;
  }
  return block;
}

}  // namespace tavrix::inno
