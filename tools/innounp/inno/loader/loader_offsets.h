// Where a real installer keeps its setup headers and file data.
#pragma once
#include <cstdint>
#include <optional>

#include "innounp/inno/stream/input_file.h"

namespace tavrix::inno {

struct LoaderOffsets {
  std::uint64_t headers = 0;  // the 64-byte version text, then the header blocks
  std::uint64_t data = 0;     // file data inside this file; 0: the data lies in slice files
  // The setup program the loader unpacks (and installs as the uninstaller): a compressed
  // block at `program`, `programSize` bytes with CRC-32 `programCrc` once decoded.
  // programSize 0: none (a setup-0.bin file).
  std::uint64_t program = 0;
  std::uint32_t programSize = 0, programCrc = 0;
  // Before 4.1.6 the program is a plain zlib stream of this many bytes (0: a header
  // block), checked by Adler-32 instead of CRC-32 before 4.0.3.
  std::uint32_t programStoredSize = 0;
  bool programAdler = false;
};

// Reads the setup loader's offset table (at its fixed place or in the RCDATA resource
// 11111) of setup.exe; a setup-0.bin file holds the headers at its start. Nothing when
// the file is neither. The table's own checksum must hold.
std::optional<LoaderOffsets> LocateSetupData(const InputFile& file);

}  // namespace tavrix::inno
