#include "innounp/inno/stream/header_block.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <zlib.h>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/stream/decompressor.h"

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

namespace {

// Calls take(chunk) for each checked 4096-byte chunk of `stored`, in order.
template <typename Take>
void ForEachChunk(const std::string& stored, Take take) {
  for (std::size_t at = 0; at < stored.size();) {
    if (stored.size() - at <= 4) throw DamagedDataError("a header block is cut short");
    const std::uint32_t crc = LoadU32(&stored[at]);
    at += 4;
    const std::size_t n = std::min(kChunk, stored.size() - at);
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    if (crc32(0, reinterpret_cast<const Bytef*>(&stored[at]), static_cast<uInt>(n)) != crc)
      throw DamagedDataError("a header block fails its checksum");
#else
    (void)crc;
#endif
    take(&stored[at], n);
    at += n;
  }
}

// A stored (uncompressed) block without its chunk checksums, taken out where the bytes
// lie: each chunk moves down over the checksums before it.
std::string Unframed(std::string stored) {
  std::size_t end = 0;
  ForEachChunk(stored, [&](const char* chunk, std::size_t n) {
    std::memmove(stored.data() + end, chunk, n);
    end += n;
  });
  stored.resize(end);
  return stored;
}

}  // namespace

std::string DecodeHeaderBlock(const std::string& stored, bool compressed) {
  if (!compressed) return Unframed(stored);
  std::string out;

  // The chunks are decoded where they lie, into one string that grows a step at a time up
  // to one byte past the limit (a byte there means too much data). Its room is reserved
  // generously but filled only as output comes, so pages it never reaches stay untouched
  // and the text is never copied on the way.
  constexpr std::size_t kStep = 256u << 10;
  const std::uint64_t limit = HeaderBlockLimit(stored.size());
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, stored.size() * 16ull + kStep)));
  auto lzma = MakeDecompressor(Compression::kLzma1, limit);
  std::size_t have = 0;
  bool ended = false;
  auto decode = [&](const char* in, std::size_t inSize, bool last) {
    while (!ended) {
      if (have > limit) throw FormatError("a header block decodes to too much data");
      if (have == out.size())
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, have + kStep)));
      char* o = out.data() + have;
      std::size_t room = out.size() - have;
      const std::size_t roomBefore = room;
      const auto r = lzma->Run(in, inSize, o, room);
      const std::size_t produced = roomBefore - room;
      have += produced;
      if (r == Decompressor::Result::kError) throw FormatError("a header block is damaged");
      if (r == Decompressor::Result::kEnd) ended = true;
      // The stream carries no end mark: it ends when the input is used up and no more
      // output comes.
      if (inSize == 0 && (produced == 0 || !last) && room > 0) return;
    }
  };
  std::size_t chunksLeft = (stored.size() + kChunk + 3) / (kChunk + 4);
  ForEachChunk(stored, [&](const char* chunk, std::size_t n) { decode(chunk, n, --chunksLeft == 0); });
  if (have > limit) throw FormatError("a header block decodes to too much data");
  out.resize(have);
  if (out.empty()) throw FormatError("a header block holds no data");
  return out;
}

HeaderBlock ReadHeaderBlock(const InputFile& file, std::uint64_t offset, bool wideSize) {
  // CRC-32 of what follows it, the stored size (32 bits; 64 from 6.7), a compressed flag.
  const std::size_t headSize = wideSize ? 13 : 9;
  const std::string head = file.ReadAt(offset, headSize);
  if (head.size() != headSize) throw DamagedDataError("the setup headers are cut short");
  if (crc32(0, reinterpret_cast<const Bytef*>(head.data() + 4), static_cast<uInt>(headSize - 4)) != LoadU32(head.data()))
    throw DamagedDataError("a header block's size fails its checksum");
  std::uint64_t storedSize = LoadU32(&head[4]);
  if (wideSize) storedSize |= static_cast<std::uint64_t>(LoadU32(&head[8])) << 32;
  const bool compressed = head[headSize - 1] != 0;
  if (storedSize > file.Size() - offset - headSize) throw DamagedDataError("a header block runs past the file");
  HeaderBlock block;
  std::string stored = file.ReadAt(offset + headSize, static_cast<std::size_t>(storedSize));
  block.bytes = compressed ? DecodeHeaderBlock(stored, true) : Unframed(std::move(stored));
  block.end = offset + headSize + storedSize;
  return block;
}

namespace {

// A zlib stream decoded whole, up to the block's limit.
std::string Inflated(const std::string& plain, std::uint64_t limit) {
  auto zlib = MakeDecompressor(Compression::kZlib, limit);
  std::string out;
  const char* in = plain.data();
  std::size_t inSize = plain.size();
  for (;;) {
    if (out.size() > limit) throw FormatError("a header block decodes to too much data");
    const std::size_t have = out.size();
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, have + kChunk * 16)));
    char* o = out.data() + have;
    std::size_t room = out.size() - have;
    const std::size_t roomBefore = room;
    const auto r = zlib->Run(in, inSize, o, room);
    out.resize(have + (roomBefore - room));
    if (r == Decompressor::Result::kError) throw FormatError("a header block is damaged");
    if (r == Decompressor::Result::kEnd) break;
    if (room > 0 && inSize == 0) throw DamagedDataError("a header block is cut short");
  }
  if (out.size() > limit) throw FormatError("a header block decodes to too much data");
  if (out.empty()) throw FormatError("a header block holds no data");
  return out;
}

}  // namespace

std::string DecodeZlibHeaderBlock(const std::string& stored, bool compressed) {
  std::string plain = Unframed(stored);
  return compressed ? Inflated(plain, HeaderBlockLimit(stored.size())) : plain;
}

HeaderBlock ReadZlibHeaderBlock(const InputFile& file, std::uint64_t offset, bool sizePair) {
  // CRC-32 of what follows it, then the compressed size and the decoded size (the first
  // all ones when stored as it is), or from 4.0.9 the stored size and a compressed flag.
  const std::size_t headSize = sizePair ? 12 : 9;
  const std::string head = file.ReadAt(offset, headSize);
  if (head.size() != headSize) throw DamagedDataError("the setup headers are cut short");
  if (crc32(0, reinterpret_cast<const Bytef*>(head.data() + 4), static_cast<uInt>(headSize - 4)) != LoadU32(head.data()))
    throw DamagedDataError("a header block's size fails its checksum");
  std::uint64_t storedSize = LoadU32(&head[4]);
  bool compressed = head[8] != 0;
  if (sizePair) {
    compressed = storedSize != 0xFFFFFFFFu;
    if (!compressed) storedSize = LoadU32(&head[8]);
    storedSize += (storedSize + kChunk - 1) / kChunk * 4;  // the chunks' checksums come on top
  }
  if (storedSize > file.Size() - offset - headSize) throw DamagedDataError("a header block runs past the file");
  HeaderBlock block;
  block.bytes = DecodeZlibHeaderBlock(file.ReadAt(offset + headSize, static_cast<std::size_t>(storedSize)), compressed);
  block.end = offset + headSize + storedSize;
  return block;
}

}  // namespace tavrix::inno
