// One compressed block of setup headers: a checksummed size, then 4096-byte chunks each
// led by its CRC-32, holding an LZMA1 (or, when stored, plain) stream.
#pragma once
#include <cstdint>
#include <string>

#include "innounp/inno/stream/input_file.h"

namespace tavrix::inno {

struct HeaderBlock {
  std::string bytes;      // the decoded block
  std::uint64_t end = 0;  // the file offset just after the block
};

// The most a header block may decode to, measured against its stored size.
std::uint64_t HeaderBlockLimit(std::uint64_t storedSize);

// Decodes the chunk framing of `stored` (CRCs checked) and decompresses the result.
// Throws FormatError when a checksum fails, the framing is cut or the stream is damaged.
std::string DecodeHeaderBlock(const std::string& stored, bool compressed);

// Reads the block that starts at `offset`; from 6.7 its size is stored with 64 bits
// (`wideSize`). Throws FormatError.
HeaderBlock ReadHeaderBlock(const InputFile& file, std::uint64_t offset, bool wideSize = false);

// Decodes the chunk framing of a block of 4.0.0 to 4.1.5 and inflates its zlib stream.
// Throws FormatError.
std::string DecodeZlibHeaderBlock(const std::string& stored, bool compressed);

// The blocks of 4.0.0 to 4.1.5: zlib instead of LZMA, and before 4.0.9 (`sizePair`) a
// head that holds the compressed and the decoded size. Throws FormatError.
HeaderBlock ReadZlibHeaderBlock(const InputFile& file, std::uint64_t offset, bool sizePair);

}  // namespace tavrix::inno
