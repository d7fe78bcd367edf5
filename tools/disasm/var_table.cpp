// The global variables: a type number each, and a name when the variable is exported.
#include <string>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"
#include "disasm/reason.h"

namespace tavrix::disasm {

bool ReadVars(ByteCursor& in, std::uint32_t count, std::size_t typeCount,
              std::vector<VarRecord>& out, std::string& reason) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto where = [i] { return "variable " + std::to_string(i) + ": "; };
    VarRecord v;
    std::uint8_t flags = 0;
    if (!in.U32(v.type) || !in.U8(flags)) return Fail(reason, where() + "cut short");
    if (v.type >= typeCount)
      return Fail(reason, where() + "type " + std::to_string(v.type) + " does not exist");
    v.exported = (flags & 1) != 0;
    if (v.exported && !in.Text32(v.exportName)) return Fail(reason, where() + "name cut short");
    out.push_back(std::move(v));
  }
  return true;
}

}  // namespace tavrix::disasm
