// Fuzz target: the header-block framing with its LZMA1 stream (or, up to 4.1.5, its zlib
// stream), and the chunk decompressors (zlib, bzip2, LZMA1, LZMA2, Zstandard) with the
// call-instruction decoder, on arbitrary stored bytes. The first byte picks what is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/stream/call_filter.h"
#include "innounp/inno/stream/decompressor.h"
#include "innounp/inno/stream/header_block.h"

using namespace tavrix::inno;

// Also the decoder's dictionary size: kept small so that a run stays cheap.
constexpr std::size_t kMostOutput = 64 * 1024;

// Wide literal contexts (lc + lp above 4) make the decoder set up megabytes of state per
// stream, which is liblzma's own work and would slow every run tenfold: the properties
// byte at `at`, when there is one, is narrowed to lc + lp <= 4. Bytes past the valid range
// stay as they are, so refused properties are still tried.
static void NarrowLiteralContexts(std::string& stored, std::size_t at) {
  if (at >= stored.size()) return;
  unsigned props = static_cast<unsigned char>(stored[at]);
  if (props >= 9 * 5 * 5) return;
  const unsigned lc = props % 9, lp = props / 9 % 5, pb = props / 45;
  if (lc + lp <= 4) return;
  stored[at] = static_cast<char>(pb * 45 + lp * 9 + (4 - lp));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned mode = data[0] % 9;
  std::string stored(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Compressed header blocks start with a four-byte checksum, LZMA1 chunks with the properties.
  if (mode == 1) NarrowLiteralContexts(stored, 4);
  if (mode == 2 + static_cast<unsigned>(Compression::kLzma1)) NarrowLiteralContexts(stored, 0);
  if (mode < 2 || mode == 8) {
    try {
      if (mode == 8) (void)DecodeZlibHeaderBlock(stored, true);
      else (void)DecodeHeaderBlock(stored, mode == 1);
    } catch (const FormatError&) {
    }
    return 0;
  }
  // The chunk path: decompress at most 64 KiB through the call decoder.
  const Compression method = static_cast<Compression>(mode - 2);
  auto decompressor = MakeDecompressor(method, kMostOutput);
  CallFilterDecoder filter(mode % 2 == 0);
  const char* in = stored.data();
  std::size_t inSize = stored.size();
  // Kept from run to run: fresh large buffers would cost more than the decoding.
  static std::string out(64 * 1024, '\0'), decoded;
  std::size_t total = 0;
  while (total < kMostOutput) {
    char* o = out.data();
    std::size_t room = out.size();
    const std::size_t inBefore = inSize;
    const auto r = decompressor->Run(in, inSize, o, room);
    const std::size_t produced = out.size() - room;
    total += produced;
    decoded.clear();
    filter.Decode(std::string_view(out.data(), produced), decoded);
    if (r != Decompressor::Result::kMore) break;
    if (produced == 0 && inSize == inBefore) break;  // no progress: the input is used up
  }
  filter.Finish(decoded);
  return 0;
}
