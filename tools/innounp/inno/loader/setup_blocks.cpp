/*
 * Reads the setup data that follows the version text. From 6.5 it first reads the encryption
 * header, then the two header blocks with zlib framing or the later framing (64-bit sizes from
 * 6.7). When the encryption header says the headers are fully encrypted, it returns early with
 * encryptedHeaders set and both blocks left empty.
 */
#include "innounp/inno/loader/setup_blocks.h"

#include "innounp/inno/records/setup_version.h"
#include "innounp/inno/stream/byte_reader.h"

namespace tavrix::inno {

SetupBlocks ReadSetupBlocks(const InputFile& file, std::uint64_t at, std::uint32_t layout,
                            std::uint64_t& reached) {
  SetupBlocks blocks;
  if (layout >= V(6, 5, 0)) {
    blocks.encryption = ReadEncryptionHeader(file.ReadAt(at, kEncryptionHeaderSize));
    if (!blocks.encryption) throw DamagedDataError("the encryption header fails its checksum");
    at += kEncryptionHeaderSize;
    if (blocks.encryption->use == EncryptionUse::kFull) {
      blocks.encryptedHeaders = true;
      return blocks;
    }
  }
  const bool wide = layout >= V(6, 7, 0);  // 64-bit block sizes
  // Up to 4.1.5 the blocks are zlib streams, before 4.0.9 with a head of their own.
  const bool zlib = layout < V(4, 1, 6), sizePair = layout < V(4, 0, 9);
  auto readBlock = [&](std::uint64_t blockAt) {
    return zlib ? ReadZlibHeaderBlock(file, blockAt, sizePair) : ReadHeaderBlock(file, blockAt, wide);
  };
  blocks.main = readBlock(at);
  // Set before the second block is read, so a failure there names that block's start.
  reached = blocks.main.end;
  blocks.locations = readBlock(blocks.main.end);
  return blocks;
}

}  // namespace tavrix::inno
