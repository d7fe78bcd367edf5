// The container's header and the order in which its tables follow one another.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"
#include "disasm/reason.h"

namespace tavrix::disasm {

namespace {

// The compiler writes each procedure's bytecode once, after all tables. Bytecode that overlaps
// the tables or another procedure's is damage, and would let a small file ask for the same
// bytes to be decoded over and over.
bool CodeLiesApart(const Container& c, std::size_t tablesEnd, std::string& reason) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (const ProcRecord& p : c.procs)
    if (!p.imported) ranges.emplace_back(p.codeOffset, p.codeLength);
  std::sort(ranges.begin(), ranges.end());
  std::uint64_t free = tablesEnd;
  for (const auto& [offset, length] : ranges) {
    if (offset < free) {
      return Fail(reason, "bytecode at " + std::to_string(offset) +
                              " overlaps the tables or other bytecode");
    }
    free = std::uint64_t{offset} + length;
  }
  return true;
}

}  // namespace

bool ReadContainer(std::string bytes, Container& out, std::string& reason) {
  out = Container{};
  out.bytes = std::move(bytes);
  ByteCursor in(out.bytes);
  std::uint32_t signature = 0, build = 0, typeCount = 0, procCount = 0, varCount = 0,
                mainProc = 0, importTableSize = 0;
  if (!in.U32(signature) || signature != kSignature) {
    return Fail(reason, "not a compiled script (no IFPS signature)");
  }
  if (!in.U32(build) || !in.U32(typeCount) || !in.U32(procCount) || !in.U32(varCount) ||
      !in.U32(mainProc) || !in.U32(importTableSize)) {
    return Fail(reason, "header cut short");
  }
  if (build < kOldestBuild || build > kNewestBuild) {
    return Fail(reason, "unknown container build " + std::to_string(build) +
                            " (known: " + std::to_string(kOldestBuild) + " to " +
                            std::to_string(kNewestBuild) + ")");
  }
  out.build = build;
  if (!ReadTypes(in, typeCount, build, out.types, reason) ||
      !ReadProcs(in, procCount, out, out.procs, reason) ||
      !ReadVars(in, varCount, out.types.size(), out.vars, reason) ||
      !CodeLiesApart(out, in.Pos(), reason))
    return false;
  if (mainProc != kNone && mainProc >= out.procs.size()) {
    return Fail(reason, "main procedure " + std::to_string(mainProc) + " does not exist");
  }
  out.mainProc = mainProc;
  return true;
}

}  // namespace tavrix::disasm
