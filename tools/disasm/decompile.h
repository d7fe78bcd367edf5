// From compiled-script bytes or file to the listing text or file, failures included.
#pragma once
#include <string>

namespace tavrix::disasm {

constexpr const char* kFailureLine = "[ERROR] Script decompilation failed";
constexpr std::size_t kLargestInput = 64u << 20;  // far beyond any real [Code] section

// The listing of `bytes`; on failure the failure line, a "; reason: ..." line and whatever
// could still be listed. `complete` tells which.
std::string Decompile(std::string bytes, bool& complete);

enum class DecompileResult { kListed = 0, kFailed = 1, kNotWritten = 2 };

// Reads `inPath` and writes the text of Decompile to `outPath`; an unreadable input gives the
// failure text too. kNotWritten when the output file could not be written.
DecompileResult DecompileFile(const std::string& inPath, const std::string& outPath);

}  // namespace tavrix::disasm
