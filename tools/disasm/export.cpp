// The library's one export, called by the program with two 8-bit, zero-terminated paths.
#include <exception>

#include "disasm/decompile.h"

// 0: listing written; 1: the failure text was written; 2: nothing could be written.
extern "C" __attribute__((visibility("default"))) int DecompileScript(const char* in,
                                                                      const char* out) {
  if (in == nullptr || out == nullptr) return 2;
  try {
    return static_cast<int>(tavrix::disasm::DecompileFile(in, out));
  } catch (const std::exception&) {  // out of memory: never let it cross into the caller
    return 2;
  }
}
