// Writes small installers in the real compiler's format (data versions 5.5.0 ANSI,
// 6.1.0, 6.4.0.1 and 6.4.3 Unicode) for the cases the corpus lacks: slices, encryption (ARC4 and
// 6.4's XChaCha20), zlib, bzip2 and LZMA, solid or a chunk a file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RealFormatFile {
  std::string destination;  // {app}\readme.txt
  std::string bytes;
};

struct RealFormatOptions {
  bool unicode = true;                // 6.1.0 (u), else 5.5.0 ANSI
  bool version64 = false;             // 6.4.0.1 (Unicode only)
  bool version643 = false;            // with version64: 6.4.3 instead
  std::int32_t iterations = 1000;     // 6.4's key derivation
  std::uint32_t codepage = 1252;      // the language's code page (ANSI only)
  std::string languageName = "English";
  std::string appName = "Sample";
  enum class Method { kZlib, kBzip2, kLzma } method = Method::kZlib;
  std::string password;               // non-empty: every file encrypted
  std::size_t slices = 1;             // the data is split evenly over this many slice files
  bool chunkPerFile = false;          // no solid compression: a chunk of its own for each file
};

// Writes <folder>/setup-0.bin (and setup-1.bin ... when sliced) and returns the main
// file's path. All files go into one chunk, or each into its own (one slice only).
std::string WriteRealFormatInstaller(const std::string& folder, const std::vector<RealFormatFile>& files,
                                     const RealFormatOptions& options);
