/*
 * Recovers the setup program's bytes from a real installer. A nonzero stored size selects the zlib
 * path; otherwise the program is one header block trimmed to programSize. Each way of undoing the
 * call transform is tried in turn against the stored checksum, and the first candidate that
 * matches is returned.
 */
#include "innounp/inno/loader/setup_program.h"

#include <zlib.h>

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/stream/call_filter.h"
#include "innounp/inno/stream/header_block.h"

namespace tavrix::inno {

namespace {

// Before 4.1.6: a plain zlib stream of the stored size, checked by CRC-32 (Adler-32 before
// 4.0.3) with or without the call transform undone.
std::optional<std::string> ReadZlibProgram(const InputFile& file, const LoaderOffsets& offsets) {
  const std::string stored = file.ReadAt(offsets.program, offsets.programStoredSize);
  // A short read means the stored stream is cut off.
  if (stored.size() != offsets.programStoredSize) return std::nullopt;
  std::string plain(offsets.programSize, '\0');
  uLongf size = plain.size();
  // The output buffer is exactly programSize. A larger program fails to fit, and a smaller one
  // fails the size test.
  if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(stored.data()),
                 stored.size()) != Z_OK ||
      size != plain.size())
    return std::nullopt;
  auto matches = [&](const std::string& program) {
    const auto* bytes = reinterpret_cast<const Bytef*>(program.data());
    const auto n = static_cast<uInt>(program.size());
    // programAdler selects Adler-32 seeded with 1; otherwise CRC-32 seeded with 0 is compared.
    return (offsets.programAdler ? adler32(1, bytes, n) : crc32(0, bytes, n)) == offsets.programCrc;
  };
  // The untransformed bytes are tried first, then the decoded ones.
  if (matches(plain)) return plain;
  std::string program;
  auto decoder = CallFilterDecoder::Before52();
  decoder.Decode(plain, program);
  decoder.Finish(program);
  if (matches(program)) return program;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSetupProgram(const InputFile& file, const LoaderOffsets& offsets,
                                            const SetupVersion& version) {
  // A zero programSize means the installer holds no setup program.
  if (offsets.programSize == 0) return std::nullopt;
  if (offsets.programStoredSize) return ReadZlibProgram(file, offsets);
  std::string stored;
  try {
    stored = ReadHeaderBlock(file, offsets.program, version >= V(6, 7, 0)).bytes;
  } catch (const FormatError&) {
    return std::nullopt;
  }
  // The block must hold at least programSize bytes; any extra is cut off.
  if (stored.size() < offsets.programSize) return std::nullopt;
  stored.resize(offsets.programSize);
  // The transform of the compiler generation first, the other one should a compiler
  // have paired them otherwise; the checksum tells which holds.
  auto matches = [&](const std::string& program) {
    return crc32(0, reinterpret_cast<const Bytef*>(program.data()), static_cast<uInt>(program.size())) ==
           offsets.programCrc;
  };
  if (version < V(5, 2, 0)) {
    std::string program;
    auto decoder = CallFilterDecoder::Before52();
    decoder.Decode(stored, program);
    if (matches(program)) return program;
  }
  const bool newer = version >= V(5, 3, 9);
  // The flag suiting the version is tried first, then the other. For 5.3.8 the order is false,
  // then true; from 5.3.9 it is true, then false.
  for (const bool flip : {newer, !newer}) {
    std::string program = stored;
    UndoCallTransform(program, flip);
    if (crc32(0, reinterpret_cast<const Bytef*>(program.data()), static_cast<uInt>(program.size())) ==
        offsets.programCrc)
      return program;
  }
  return std::nullopt;
}

}  // namespace tavrix::inno
