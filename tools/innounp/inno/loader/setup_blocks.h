// The setup data after the version text: from 6.5 an encryption header, then the two
// compressed header blocks (the setup records, then the file locations).
#pragma once
#include <cstdint>
#include <optional>

#include "innounp/inno/records/encryption_header.h"
#include "innounp/inno/stream/header_block.h"

namespace tavrix::inno {

struct SetupBlocks {
  std::optional<EncryptionHeader> encryption;  // from 6.5
  bool encryptedHeaders = false;               // the blocks themselves are encrypted: not read
  HeaderBlock main, locations;
};

// Reads the blocks at `at` (just after the version text) framed as `layout` frames them;
// `reached` follows the blocks read, for the address a failure names. Throws
// DamagedDataError when a checksum fails, FormatError when a block is damaged.
SetupBlocks ReadSetupBlocks(const InputFile& file, std::uint64_t at, std::uint32_t layout,
                            std::uint64_t& reached);

}  // namespace tavrix::inno
