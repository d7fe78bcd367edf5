// From compiled-script bytes or file to the listing text or file, failures included.
#pragma once
#include <string>

namespace tavrix::disasm {

constexpr const char* kFailureLine = "[ERROR] Script decompilation failed";
constexpr std::size_t kLargestInput = 64u << 20;  // far beyond any real [Code] section

// What the text holds: the bytecode listing, the rebuilt Pascal source, or the source with each
// procedure's listing beneath it as a comment (nothing the listing shows is lost).
enum class DecompileMode { kListing = 0, kPascal = 1, kPascalWithListing = 2 };

// The text of `bytes`; on failure the failure line, a "; reason: ..." line and whatever
// could still be shown. `complete` tells which.
// codePage: the Windows code page 8-bit literals of the source are read in; 0 keeps their
// bytes as they are (#nnn beyond ASCII).
std::string Decompile(std::string bytes, bool& complete,
                      DecompileMode mode = DecompileMode::kListing, unsigned codePage = 0);

enum class DecompileResult { kListed = 0, kFailed = 1, kNotWritten = 2 };

// Reads `inPath` and writes the text of Decompile to `outPath`; an unreadable input gives the
// failure text too. kNotWritten when the output file could not be written.
DecompileResult DecompileFile(const std::string& inPath, const std::string& outPath,
                              DecompileMode mode = DecompileMode::kPascalWithListing,
                              unsigned codePage = 0);

}  // namespace tavrix::disasm
