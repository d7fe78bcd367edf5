// Streaming decompression of the methods installers use: zlib, bzip2, LZMA1, LZMA2 and
// (from 7.2) Zstandard.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tavrix::inno {

enum class Compression { kStored, kZlib, kBzip2, kLzma1, kLzma2, kZstd };

// "stored", "zlib", "bzip2", "lzma", "lzma2", "zstd"
const char* CompressionName(Compression method);

class Decompressor {
 public:
  enum class Result { kMore, kEnd, kError };
  virtual ~Decompressor() = default;
  // Takes bytes from `in` and fills `out`; both advance by what was used. kMore: call
  // again (with more input when `in` ran empty), kEnd: the stream ended, kError: damaged.
  virtual Result Run(const char*& in, std::size_t& inSize, char*& out, std::size_t& outSize) = 0;
};

// LZMA streams start with their own properties: 5 bytes for LZMA1, 1 for LZMA2. The
// dictionary is never made larger than `dictionaryLimit` bytes, the most output the
// caller will take, so a forged property cannot claim memory the data does not need.
std::unique_ptr<Decompressor> MakeDecompressor(Compression method, std::uint64_t dictionaryLimit);

}  // namespace tavrix::inno
