// Turns an extracted CompiledCode.bin into the decompiled listing. The decompiler library
// runs inside a helper process (tavrix-decompile), so a library that crashes or hangs takes
// only the helper down; a time limit and the stop flag end it.
#pragma once
#include <string>

#include "core/ports.h"

namespace tavrix {

// Both lie in the program's folder.
constexpr const char* kDecompilerLibraryName = "libdisasm.so";
constexpr const char* kDecompilerHelperName = "tavrix-decompile";
// The first line of a listing whose decompilation failed; a "; reason: ..." line follows.
constexpr const char* kDecompileErrorLine = "[ERROR] Script decompilation failed";
// A real script decompiles in well under a second; a helper still busy after this is hung.
constexpr int kDecompileTimeLimitMs = 30000;

enum class DecompileStatus {
  Listing,        // the listing file holds the decompiled script
  LibraryFailed,  // the library wrote its error listing (unreadable or unknown container)
  NoOutput,       // the library returned without writing anything
  Crashed,        // the helper died (the library crashed) or ended in an unknown way
  TimedOut,       // still running at the time limit: killed
  NoHelper,       // tavrix-decompile is missing or cannot be started
  NoLibrary,      // libdisasm.so cannot be loaded
  NoExport,       // the library has no DecompileScript
  Stopped,        // the stop flag ended it
};

struct DecompileSetup {
  std::string programFolder;  // holds the helper and the library; ends with the separator
  int timeLimitMs = kDecompileTimeLimitMs;
  const bool* stopFlag = nullptr;  // read, never cleared; none: never stopped
  // The Windows code page the source's 8-bit literals are read in; 0: shown as bytes.
  unsigned codePage = 0;
};

struct DecompileResult {
  DecompileStatus status = DecompileStatus::NoHelper;
  int exitCode = -1;  // the helper's exit code (128 + signal when it was killed), -1 if none
  // Listing: the listing itself. LibraryFailed, NoOutput, Crashed, TimedOut: an error
  // listing (kDecompileErrorLine, then "; reason: ..."). Otherwise empty.
  std::string text;
  // NoHelper, NoLibrary, NoExport: the message to show (fixed English text); else empty.
  std::string message;

  bool ListingWritten() const { return status == DecompileStatus::Listing; }
  // The decompiler ran and failed: the viewer shows the error listing.
  bool DecompilationFailed() const {
    return status == DecompileStatus::LibraryFailed || status == DecompileStatus::NoOutput ||
           status == DecompileStatus::Crashed || status == DecompileStatus::TimedOut;
  }
};

// Decompiles compiledCode into listingFile, waiting on events (the window stays alive).
// The listing file is left only when the result is Listing; in every other case no file
// is left at that path, so a failed decompilation never passes for a listing.
DecompileResult DecompileFile(const DecompileSetup& setup, const std::string& compiledCode,
                              const std::string& listingFile, EventPort& events);

}  // namespace tavrix
