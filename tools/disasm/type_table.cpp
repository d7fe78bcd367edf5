// The type table: one record for each type number, with its export name and attributes.
#include <string>

#include "disasm/byte_cursor.h"
#include "disasm/container.h"
#include "disasm/reason.h"

namespace tavrix::disasm {

namespace {

// The high bit of the base byte marks an exported type. It is cleared before the base is matched.
constexpr std::uint8_t kExportedFlag = 0x80;
constexpr std::uint32_t kFirstBuildWithAttributes = 21;
constexpr std::uint32_t kFirstBuildWithStartOffset = 23;

// Simple types carry no body bytes after the base byte.
bool IsSimple(std::uint8_t base) {
  switch (base) {
    case kU8: case kS8: case kU16: case kS16: case kU32: case kS32: case kS64: case kU64:
    case kSingle: case kDouble: case kExtended: case kCurrency: case kAnsiString:
    case kPointer: case kPChar: case kVariant: case kChar: case kUnicodeString:
    case kWideString: case kWideChar:
      return true;
    default:
      return false;
  }
}

// A type that refers to another must refer to one defined before it.
bool EarlierType(std::uint32_t number, std::size_t defined) { return number < defined; }

// defined is the number of types read so far, which equals this type's own number. A type
// therefore cannot refer to itself or to any later type.
bool ReadBody(ByteCursor& in, std::uint32_t build, std::size_t defined, TypeRecord& t,
              std::string& why) {
  if (IsSimple(t.base)) return true;
  std::uint32_t n = 0;
  switch (t.base) {
    case kClass:
      // Class names and procedure-type texts are limited to 255 bytes.
      if (!in.U32(n) || n > 255 || !in.Bytes(n, t.className)) return Fail(why, "class name");
      return true;
    case kProcPtr:
      if (!in.U32(n) || n > 255 || !in.Bytes(n, t.procParams))
        return Fail(why, "procedure type");
      return true;
    case kInterface:
      if (!in.Bytes(16, t.guid)) return Fail(why, "interface identifier");
      return true;
    case kSet:
      if (!in.U32(t.setBits) || t.setBits > 256) return Fail(why, "set size");
      return true;
    case kArray:
      if (!in.U32(t.elementType) || !EarlierType(t.elementType, defined))
        return Fail(why, "array element type");
      return true;
    case kStaticArray:
      if (!in.U32(t.elementType) || !EarlierType(t.elementType, defined))
        return Fail(why, "array element type");
      // A length above 0x1FFFFFFF is rejected as damage.
      if (!in.U32(t.length) || t.length > 0x1FFFFFFF) return Fail(why, "array length");
      // The start offset is present only from build 23 onward, read after the length.
      if (build >= kFirstBuildWithStartOffset && !in.U32(t.startOffset))
        return Fail(why, "array start");
      return true;
    case kRecord:
      if (!in.U32(n) || n == 0) return Fail(why, "record field count");
      // Each field takes four bytes: a count beyond the bytes left is damage, not a loop.
      if (n > in.Left() / 4) return Fail(why, "record fields cut short");
      for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t field = 0;
        if (!in.U32(field) || !EarlierType(field, defined)) return Fail(why, "record field type");
        t.fieldTypes.push_back(field);
      }
      return true;
    default:
      return Fail(why, "unknown base type " + std::to_string(t.base));
  }
}

}  // namespace

// Each record is laid out as the base byte, the body, the export name if flagged, and then the
// attributes from build 21 onward. The first failure stops reading, and the reason names the
// type's number.
bool ReadTypes(ByteCursor& in, std::uint32_t count, std::uint32_t build,
               std::vector<TypeRecord>& out, std::string& reason) {
  for (std::uint32_t i = 0; i < count; ++i) {
    TypeRecord t;
    std::string why;
    const auto where = [i] { return "type " + std::to_string(i) + ": "; };
    if (!in.U8(t.base)) return Fail(reason, where() + "cut short");
    const bool exported = (t.base & kExportedFlag) != 0;
    t.base &= ~kExportedFlag;
    if (!ReadBody(in, build, out.size(), t, why)) return Fail(reason, where() + "bad " + why);
    if (exported && !in.Text32(t.exportName))
      return Fail(reason, where() + "export name cut short");
    // Attributes are checked only against the types read before this one.
    if (build >= kFirstBuildWithAttributes && !ReadAttributes(in, out, t.attributes, why))
      return Fail(reason, where() + why);
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace tavrix::disasm
