// The procedure table: imported functions with their declarations, and the script's own
// procedures with the place of their bytecode and their exported name and declaration.
#include <string>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"
#include "disasm/reason.h"

namespace tavrix::disasm {

namespace {

// These are bits of the procedure's flag byte. The kImported bit chooses between the two record
// layouts.
constexpr std::uint8_t kImported = 1;
constexpr std::uint8_t kExportedOrDeclared = 2;
constexpr std::uint8_t kHasAttributes = 4;

// The name has a one-byte length, so it is at most 255 bytes. A declaration follows only when flag
// 2 is set.
bool ReadImport(ByteCursor& in, std::uint8_t flags, ProcRecord& p, std::string& why) {
  std::uint8_t nameLength = 0;
  if (!in.U8(nameLength) || !in.Bytes(nameLength, p.name))
    return Fail(why, "import name cut short");
  if ((flags & kExportedOrDeclared) && !in.Text32(p.decl))
    return Fail(why, "import declaration cut short");
  return true;
}

bool ReadScriptProc(ByteCursor& in, std::uint8_t flags, std::size_t total, ProcRecord& p,
                    std::string& why) {
  if (!in.U32(p.codeOffset) || !in.U32(p.codeLength)) return Fail(why, "cut short");
  // The end is summed in 64 bits, so a large offset plus length cannot wrap around and pass the
  // bounds check.
  const std::uint64_t end = std::uint64_t{p.codeOffset} + p.codeLength;
  // Empty bytecode is rejected, as is any range beyond the container's bytes.
  if (p.codeLength == 0 || end > total)
    return Fail(why, "bytecode at " + std::to_string(p.codeOffset) + " (" +
                         std::to_string(p.codeLength) + " bytes) lies outside the container");
  if ((flags & kExportedOrDeclared) && (!in.Text32(p.name) || !in.Text32(p.decl)))
    return Fail(why, "exported name or declaration cut short");
  return true;
}

}  // namespace

// Reads count records in order and stops at the first damaged one, prefixing the reason with its
// number. Records read before the failure stay in out.
bool ReadProcs(ByteCursor& in, std::uint32_t count, const Container& c,
               std::vector<ProcRecord>& out, std::string& reason) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto where = [i] { return "procedure " + std::to_string(i) + ": "; };
    std::uint8_t flags = 0;
    if (!in.U8(flags)) return Fail(reason, where() + "cut short");
    ProcRecord p;
    p.imported = (flags & kImported) != 0;
    std::string why;
    const bool ok = p.imported ? ReadImport(in, flags, p, why)
                               : ReadScriptProc(in, flags, c.bytes.size(), p, why);
    if (!ok) return Fail(reason, where() + why);
    // Attributes may follow either layout and are read against c.types, so the type table must
    // already be loaded.
    if ((flags & kHasAttributes) && !ReadAttributes(in, c.types, p.attributes, why))
      return Fail(reason, where() + why);
    out.push_back(std::move(p));
  }
  return true;
}

}  // namespace tavrix::disasm
