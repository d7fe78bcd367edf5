// Stored values (constant operands, attribute fields) and the attribute lists that hold them.
#include <string>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"
#include "disasm/reason.h"

namespace tavrix::disasm {

namespace {

// Bytes of a fixed-size value; 0 for the counted kinds and for kinds that hold no constant.
std::uint32_t FixedSize(const TypeRecord& t) {
  switch (t.base) {
    case kU8: case kS8: case kChar: return 1;
    case kU16: case kS16: case kWideChar: return 2;
    case kU32: case kS32: case kProcPtr: case kSingle: return 4;
    case kS64: case kU64: case kDouble: case kCurrency: return 8;
    case kExtended: return 10;
    // A set's size rounds its bit count up to whole bytes: 10 bits give (10 + 7) / 8 = 2 bytes,
    // and 0 bits give 0.
    case kSet: return (t.setBits + 7) / 8;
    default: return 0;
  }
}

}  // namespace

bool ReadValue(ByteCursor& in, std::uint32_t type, const std::vector<TypeRecord>& types,
               Value& out, std::string& reason) {
  // The type number comes from the input, so it is checked against the table before types[type] is
  // read.
  if (type >= types.size()) return Fail(reason, "constant of unknown type " + std::to_string(type));
  const TypeRecord& t = types[type];
  out.type = type;
  std::uint32_t count = 0;
  switch (t.base) {
    case kAnsiString: case kPChar:
      if (!in.U32(count) || !in.Bytes(count, out.bytes))
        return Fail(reason, "text constant cut short");
      return true;
    case kWideString: case kUnicodeString:
      // The count is of two-byte characters; widening it to 64 bits before doubling keeps a count
      // such as 0x80000000 from wrapping to 0 in 32 bits.
      if (!in.U32(count) || !in.Bytes(std::uint64_t{count} * 2, out.bytes))
        return Fail(reason, "text constant cut short");
      return true;
    default:
      break;
  }
  const std::uint32_t size = FixedSize(t);
  // Only a set may have size 0 (a set of 0 bits), and then no bytes are read; every other
  // zero-size kind holds no constant.
  if (size == 0 && t.base != kSet)
    return Fail(reason, "no constant can have type " + std::to_string(type));
  if (!in.Bytes(size, out.bytes)) return Fail(reason, "constant cut short");
  return true;
}

bool ReadAttributes(ByteCursor& in, const std::vector<TypeRecord>& types,
                    std::vector<Attribute>& out, std::string& reason) {
  std::uint32_t count = 0;
  if (!in.U32(count)) return Fail(reason, "attribute count cut short");
  // Each attribute is appended to out only once it is complete, so on failure out keeps the
  // attributes read before it.
  for (std::uint32_t i = 0; i < count; ++i) {
    Attribute a;
    std::uint32_t fields = 0;
    if (!in.Text32(a.name) || !in.U32(fields)) return Fail(reason, "attribute cut short");
    for (std::uint32_t f = 0; f < fields; ++f) {
      std::uint32_t type = 0;
      Value v;
      if (!in.U32(type)) return Fail(reason, "attribute field cut short");
      // ReadValue has already filled reason, so the field's own message is kept behind an
      // attribute prefix.
      if (!ReadValue(in, type, types, v, reason)) return Fail(reason, "attribute: " + reason);
      a.fields.push_back(std::move(v));
    }
    out.push_back(std::move(a));
  }
  return true;
}

}  // namespace tavrix::disasm
