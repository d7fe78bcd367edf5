// The container's header and the order in which its tables follow one another.
#include <string>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"

namespace tavrix::disasm {

bool ReadContainer(std::string bytes, Container& out, std::string& reason) {
  out = Container{};
  out.bytes = std::move(bytes);
  ByteCursor in(out.bytes);
  std::uint32_t signature = 0, build = 0, typeCount = 0, procCount = 0, varCount = 0,
                mainProc = 0, importTableSize = 0;
  if (!in.U32(signature) || signature != kSignature) {
    reason = "not a compiled script (no IFPS signature)";
    return false;
  }
  if (!in.U32(build) || !in.U32(typeCount) || !in.U32(procCount) || !in.U32(varCount) ||
      !in.U32(mainProc) || !in.U32(importTableSize)) {
    reason = "header cut short";
    return false;
  }
  if (build < kOldestBuild || build > kNewestBuild) {
    reason = "unknown container build " + std::to_string(build) + " (known: " +
             std::to_string(kOldestBuild) + " to " + std::to_string(kNewestBuild) + ")";
    return false;
  }
  out.build = build;
  if (!ReadTypes(in, typeCount, build, out.types, reason) ||
      !ReadProcs(in, procCount, out, out.procs, reason) ||
      !ReadVars(in, varCount, out.types.size(), out.vars, reason))
    return false;
  if (mainProc != kNone && mainProc >= out.procs.size()) {
    reason = "main procedure " + std::to_string(mainProc) + " does not exist";
    return false;
  }
  out.mainProc = mainProc;
  return true;
}

}  // namespace tavrix::disasm
