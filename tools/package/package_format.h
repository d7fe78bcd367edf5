// The project's own installer package: what it holds and how its bytes are laid out.
//
// A package starts (optionally after a Windows executable stub) with a 64-byte text field
// holding the set-up data header text, e.g. "Inno Setup Setup Data (5.5.0) (u)", then a
// fixed binary header and, at the offset the header names, the directory (everything
// but the file data). Single-file packages keep the file data between header and
// directory; split packages keep it in slice files <base>-1.bin, <base>-2.bin ... that
// start with a small slice header. All numbers are little-endian; offsets in the main
// file count from the start of the header text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tavrix::package {

inline constexpr std::size_t kHeaderTextSize = 64;
inline constexpr char kSignature[] = "Inno Setup Setup Data (";
inline constexpr char kMagic[8] = {'T', 'V', 'X', 'P', 'K', 'G', '1', 0};
inline constexpr char kSliceMagic[8] = {'T', 'V', 'X', 'S', 'L', 'I', 'C', 'E'};
inline constexpr std::uint32_t kFormatRevision = 1;
// Header text (64) + magic (8) + revision, flags, slices (3 x 4) + directory offset and
// size (2 x 8) + directory checksum, header checksum (2 x 4).
inline constexpr std::size_t kFixedHeaderSize = 64 + 8 + 12 + 16 + 8;
inline constexpr std::size_t kSliceHeaderSize = 8 + 4 + 4;

enum HeaderFlags : std::uint32_t { kUnicode = 1, kCustom = 2 };

// One stored piece of data; several entries may share it (duplicate copies).
struct DataItem {
  std::uint32_t slice = 0;  // 0: in the main file, k: in <base>-k.bin
  std::uint64_t offset = 0; // in the main file: from the header text; in a slice: from its start
  std::uint64_t size = 0;
  std::uint32_t crc = 0;    // CRC-32C of the plain (decrypted) data
  bool encrypted = false;
};

struct FileEntry {
  std::string path;         // inside the installer: {app}\bin\tool.dll
  std::string date;         // "yyyy.mm.dd hh:mm"
  std::uint32_t data = 0;   // index into Package::data
};

struct Language {
  std::string name;         // English -> embedded\English.isl
  std::string isl;          // the messages file's bytes
};

struct Package {
  std::string headerText;   // up to 64 bytes, without the padding
  std::uint32_t formatRevision = kFormatRevision;
  bool unicode = false;
  bool custom = false;
  std::uint32_t slices = 0; // data slices; 0 = data in the main file
  std::string compression = "stored";
  std::string date = "2000.01.01 00:00";  // of the script and the embedded files
  bool hasPassword = false;
  std::uint64_t salt = 0;
  std::uint64_t passwordCheck = 0;
  std::string script;       // the reconstructed install_script.iss body
  std::string compiledCode; // empty: none
  std::vector<Language> languages;
  std::vector<DataItem> data;
  std::vector<FileEntry> entries;
};

// "Inno Setup Setup Data (5.5.0) (u)" for version 5.5.0, Unicode.
std::string MakeHeaderText(const std::string& version, bool unicode);

// The file name of data slice k of a package whose main file is `mainPath`:
// setup.exe or setup-0.bin -> setup-k.bin beside it.
std::string SlicePath(const std::string& mainPath, std::uint32_t k);

}  // namespace tavrix::package
