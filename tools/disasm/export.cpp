// The library's exports, called by the program with zero-terminated 8-bit paths.
#include <exception>

#include "disasm/decompile.h"

namespace {

int Run(const char* in, const char* out, tavrix::disasm::DecompileMode mode, unsigned codePage = 0) {
  if (in == nullptr || out == nullptr) return 2;
  try {
    return static_cast<int>(tavrix::disasm::DecompileFile(in, out, mode, codePage));
  } catch (const std::exception&) {  // out of memory: never let it cross into the caller
    return 2;
  }
}

}  // namespace

// 0: text written; 1: the failure text was written; 2: nothing could be written.
// The rebuilt source with each procedure's bytecode listing beneath it.
extern "C" __attribute__((visibility("default"))) int DecompileScript(const char* in,
                                                                      const char* out) {
  return Run(in, out, tavrix::disasm::DecompileMode::kPascalWithListing);
}

// The same with a choice of text: 0 the listing, 1 the source alone, 2 both.
extern "C" __attribute__((visibility("default"))) int DecompileScriptAs(const char* in,
                                                                        const char* out,
                                                                        int mode) {
  if (mode < 0 || mode > 2) return 2;
  return Run(in, out, static_cast<tavrix::disasm::DecompileMode>(mode));
}

// The same, with 8-bit literals of the source read in a Windows code page (0: as bytes).
extern "C" __attribute__((visibility("default"))) int DecompileScriptInCodePage(const char* in,
                                                                                const char* out,
                                                                                int mode,
                                                                                unsigned codePage) {
  if (mode < 0 || mode > 2) return 2;
  return Run(in, out, static_cast<tavrix::disasm::DecompileMode>(mode), codePage);
}
