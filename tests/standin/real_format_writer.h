// Writes small installers in the real compiler's format for the cases the corpus lacks:
// every layout from 5.1 to 7.2 (ANSI and Unicode), two of 2.0 and 3.0 and three of 4.0 to
// 4.2 (with their loader's offset table at the end of a setup.exe when asked), slices,
// encryption (ARC4 up to 6.3, XChaCha20 from 6.4), zlib, bzip2, LZMA and (from 7.2)
// Zstandard, solid or a chunk a file, and several files for one destination name with their
// own versions and dates.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RealFormatFile {
  std::string destination;  // {app}\readme.txt
  std::string bytes;
  std::uint64_t version = 0;                      // the version resource (high word major.minor); 0: none
  std::int64_t fileTime = 131000000000000000ll;   // Windows FILETIME: a date in 2016
  bool compareTimestamp = false;                  // the entry's comparetimestamp flag
  int sameDataAs = -1;  // >= 0: the entry uses that earlier file's stored data (no location of its own)
};

// The setup data layouts written, by the version text each is stored under.
enum class RealFormatLayout {
  k2018,   // "2.0.18": a chunk a file, 32-bit sizes, Adler-32 checks, the copy mode
  k305,    // "3.0.5": the privileges a value, the copy mode three flags; images before entries
  k405,    // "4.0.5": zlib header blocks with both sizes in their head, CRC-32 checks
  k4010,   // "4.0.10": zlib header blocks with the later head, the language's own code page
  k426,    // "4.2.6": LZMA header blocks, MD5 checks, custom messages and permissions
  k5100,   // "5.1.0", ANSI: MD5 checks, no 64-bit flags yet
  k5500,   // "5.5.0", ANSI
  k5501,   // "5.5.0 (u)" laid out as the 5.5.0.1 variant (one more byte, no decryption library)
  k6100,   // "6.1.0 (u)"
  k6401,   // "6.4.0.1": SHA-256 checks, PBKDF2 and XChaCha20
  k643,    // "6.4.3": five location flags
  k652,    // "6.5.2": an encryption header before the blocks, 64-bit chunk offsets
  k670,    // "6.7.0": 64-bit block sizes, eight-byte flag sets
  k7003,   // "7.0.0.3": the file entry's bitness, the compiled code's version
  k720,    // "7.2.0": Zstandard among the compression methods
};

struct RealFormatOptions {
  RealFormatLayout layout = RealFormatLayout::k6100;
  std::int32_t iterations = 1000;     // the key derivation's (from 6.4)
  std::uint32_t codepage = 1252;      // the language's code page (ANSI only)
  std::string languageName = "English";
  std::string appName = "Sample";
  enum class Method { kZlib, kBzip2, kLzma, kZstd } method = Method::kZlib;
  std::string password;               // non-empty: every file encrypted
  std::size_t slices = 1;             // the data is split evenly over this many slice files
  std::uint64_t dataGap = 0;          // one slice only: a hole of this many bytes before its data
  bool chunkPerFile = false;          // no solid compression: a chunk of its own for each file
  // As the script names them ("x64 arm64"): sets before 6.3, texts from then.
  std::string architecturesAllowed, architecturesInstallIn64BitMode;
  std::string versionText;            // non-empty: stored instead of the layout's own version text
  // 2.0 to 4.2 layouts only: a setup.exe whose loader table (found through the "Inno" mark at
  // 0x30) points at the headers and the data inside it, with this setup program (4.0 only,
  // where it is a plain zlib stream); no slice files.
  // Before 4.0.1 every file has a chunk of its own whatever chunkPerFile says.
  bool setupExe = false;
  std::string setupProgram;
};

// Writes <folder>/setup-0.bin (and setup-1.bin ... when sliced), or <folder>/setup.exe,
// and returns the main file's path. All files go into one chunk, or each into its own (one
// slice only). A data gap is left unwritten: the slice file is sparse where its file system
// allows.
std::string WriteRealFormatInstaller(const std::string& folder, const std::vector<RealFormatFile>& files,
                                     const RealFormatOptions& options);

// "6.5.2", "5.5.0 (u)": what the layout's version text names.
std::string RealFormatVersionName(RealFormatLayout layout);

// A header block as the compiler frames it: a checksummed head (stored size, compressed
// flag), then checksummed 4096-byte chunks. With `lzmaDictionary` set the data is stored
// LZMA-compressed, its properties naming that dictionary size (a damaged copy may name any).
std::string RealFormatHeaderBlock(const std::string& data, bool wideSize, std::uint32_t lzmaDictionary = 0);
