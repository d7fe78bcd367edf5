// The global variables: a type number each, and a name when the variable is exported.
#include <string>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"

namespace tavrix::disasm {

bool ReadVars(ByteCursor& in, std::uint32_t count, std::size_t typeCount,
              std::vector<VarRecord>& out, std::string& reason) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto where = [i] { return "variable " + std::to_string(i) + ": "; };
    VarRecord v;
    std::uint8_t flags = 0;
    if (!in.U32(v.type) || !in.U8(flags)) return reason = where() + "cut short", false;
    if (v.type >= typeCount)
      return reason = where() + "type " + std::to_string(v.type) + " does not exist", false;
    v.exported = (flags & 1) != 0;
    if (v.exported && !in.Text32(v.exportName)) return reason = where() + "name cut short", false;
    out.push_back(std::move(v));
  }
  return true;
}

}  // namespace tavrix::disasm
