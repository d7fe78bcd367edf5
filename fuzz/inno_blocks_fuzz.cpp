// Fuzz target: the header-block framing with its LZMA1 stream, and the chunk
// decompressors (zlib, bzip2, LZMA1, LZMA2) with the call-instruction decoder, on
// arbitrary stored bytes. The first byte picks what is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "innounp/inno/byte_reader.h"
#include "innounp/inno/call_filter.h"
#include "innounp/inno/decompressor.h"
#include "innounp/inno/header_block.h"

using namespace tavrix::inno;

constexpr std::size_t kMostOutput = 256 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned mode = data[0] % 7;
  const std::string stored(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mode < 2) {
    try {
      (void)DecodeHeaderBlock(stored, mode == 1);
    } catch (const FormatError&) {
    }
    return 0;
  }
  // The chunk path: decompress at most 256 KiB through the call decoder.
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
