#include "innounp/inno/header_block.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <zlib.h>

#include "innounp/inno/byte_reader.h"
#include "innounp/inno/decompressor.h"

namespace tavrix::inno {

namespace {
constexpr std::size_t kChunk = 4096;
constexpr std::uint64_t kMostOutput = 256ull << 20;
// A header block decodes to at most kRatio times its stored size plus kLeastLimit.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr std::uint64_t kRatio = 1024;
constexpr std::uint64_t kLeastLimit = 1u << 20;
#else
// The limit also sizes the decoder's dictionary; a small one keeps a run cheap under the
// address checker while every path (including "too much data") is still reached.
constexpr std::uint64_t kRatio = 16;
constexpr std::uint64_t kLeastLimit = 64u << 10;
#endif
}  // namespace

std::uint64_t HeaderBlockLimit(std::uint64_t storedSize) {
  return std::min<std::uint64_t>(kMostOutput, storedSize * kRatio + kLeastLimit);
}

std::string DecodeHeaderBlock(const std::string& stored, bool compressed) {
  std::string framed;
  framed.reserve(stored.size());
  for (std::size_t at = 0; at < stored.size();) {
    if (stored.size() - at <= 4) throw FormatError("a header block is cut short");
    const std::uint32_t crc = LoadU32(&stored[at]);
    at += 4;
    const std::size_t n = std::min(kChunk, stored.size() - at);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (crc32(0, reinterpret_cast<const Bytef*>(&stored[at]), static_cast<uInt>(n)) != crc)
      throw FormatError("a header block fails its checksum");
#else
    (void)crc;
#endif
    framed.append(stored, at, n);
    at += n;
  }
  if (!compressed) return framed;

  // Decoded into a buffer that doubles up to one byte past the limit (a byte there means
  // too much data); left unfilled, so pages the output never reaches stay untouched.
  const std::uint64_t limit = HeaderBlockLimit(stored.size());
  auto lzma = MakeDecompressor(Compression::kLzma1, limit);
  std::size_t capacity = static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, framed.size() * 4 + 4096));
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::size_t have = 0;
  const char* in = framed.data();
  std::size_t inSize = framed.size();
  for (;;) {
    if (have > limit) throw FormatError("a header block decodes to too much data");
    if (have == capacity) {
      capacity = static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, capacity * 2ull));
      std::unique_ptr<char[]> larger(new char[capacity]);
      std::memcpy(larger.get(), buffer.get(), have);
      buffer = std::move(larger);
    }
    char* o = buffer.get() + have;
    std::size_t room = capacity - have;
    const std::size_t roomBefore = room;
    const auto r = lzma->Run(in, inSize, o, room);
    const std::size_t produced = roomBefore - room;
    have += produced;
    if (r == Decompressor::Result::kError) throw FormatError("a header block is damaged");
    if (r == Decompressor::Result::kEnd) break;
    // The stream carries no end mark: it ends when the input is used up and no more
    // output comes.
    if (inSize == 0 && produced == 0) break;
  }
  if (have > limit) throw FormatError("a header block decodes to too much data");
  std::string out(buffer.get(), have);
  if (out.empty()) throw FormatError("a header block holds no data");
  return out;
}

HeaderBlock ReadHeaderBlock(const InputFile& file, std::uint64_t offset) {
  const std::string head = file.ReadAt(offset, 9);
  if (head.size() != 9) throw FormatError("the setup headers are cut short");
  if (crc32(0, reinterpret_cast<const Bytef*>(head.data() + 4), 5) != LoadU32(head.data()))
    throw FormatError("a header block's size fails its checksum");
  const std::uint32_t storedSize = LoadU32(&head[4]);
  const bool compressed = head[8] != 0;
  if (storedSize > file.Size() - offset - 9) throw FormatError("a header block runs past the file");
  HeaderBlock block;
  block.bytes = DecodeHeaderBlock(file.ReadAt(offset + 9, storedSize), compressed);
  block.end = offset + 9 + storedSize;
  return block;
}

}  // namespace tavrix::inno
