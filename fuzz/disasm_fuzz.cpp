// Fuzz target: the decompiler library's reader, the rebuilding of the source and the listing
// beneath it, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "disasm/decompile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool complete = false;
  // Half the inputs read their 8-bit texts through a code page, as the [Code] view does.
  const unsigned codePage = size > 0 && (data[size - 1] & 1) ? 1251 : 0;
  const std::string text =
      tavrix::disasm::Decompile(std::string(reinterpret_cast<const char*>(data), size), complete,
                                tavrix::disasm::DecompileMode::kPascalWithListing, codePage);
  // The contract the program relies on: a failure always leads with the failure line.
  if (!complete && text.rfind(tavrix::disasm::kFailureLine, 0) != 0) __builtin_trap();
  return 0;
}
