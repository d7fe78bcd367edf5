// Names of types, procedures and variables as the listing shows them.
#include "disasm/names.h"

#include <charconv>
#include <sstream>

namespace tavrix::disasm {

namespace {

// Returns nullptr for composite and unlisted bases, so callers fall through to their own naming of
// such types.
const char* SimpleName(std::uint8_t base) {
  switch (base) {
    case kU8: return "Byte";
    case kS8: return "ShortInt";
    case kU16: return "Word";
    case kS16: return "SmallInt";
    case kU32: return "Cardinal";
    case kS32: return "Integer";
    case kS64: return "Int64";
    case kU64: return "UInt64";
    case kSingle: return "Single";
    case kDouble: return "Double";
    case kExtended: return "Extended";
    case kCurrency: return "Currency";
    case kAnsiString: return "AnsiString";
    case kPChar: return "PAnsiChar";
    case kChar: return "AnsiChar";
    case kWideString: return "WideString";
    case kWideChar: return "WideChar";
    case kUnicodeString: return "UnicodeString";
    case kVariant: return "Variant";
    case kPointer: return "Pointer";
    case kReturnAddress: return "ReturnAddress";
    case kNotificationVariant: return "NotificationVariant";
    case kResourcePointer: return "ResourcePointer";
    default: return nullptr;
  }
}

// Each byte becomes two upper-case hex digits, with one space between bytes: 0x0A 0xFF gives "0A
// FF". Empty input gives an empty string.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  // Bytes 32 to 126 are kept and every other byte becomes one '?', so a multi-byte character turns
  // into several '?'. Tabs and newlines become '?' too.
  for (const unsigned char ch : text) out += (ch >= 32 && ch < 127) ? static_cast<char>(ch) : '?';
  return out;
}

namespace {

// The setup program's array types, stored without their names in older containers:
// "array of String" is its TArrayOfString. String and Char are the container's own: the
// 16-bit ones where it has any.
const char* SetupArrayName(const Container& c, const TypeRecord& t) {
  // The element index is bounds-checked before c.types is indexed with it.
  if (t.base != kArray || t.elementType >= c.types.size()) return nullptr;
  const TypeRecord& e = c.types[t.elementType];
  bool unicode = false;
  // The container counts as 16-bit when any of its types has base kUnicodeString. This scan runs
  // on every call.
  for (const TypeRecord& any : c.types) unicode = unicode || any.base == kUnicodeString;
  // BOOLEAN is tested before the empty-name check because this element type carries a name. Any
  // other named element returns nullptr on the next line.
  if (e.exportName == "BOOLEAN") return "TArrayOfBoolean";
  if (!e.exportName.empty()) return nullptr;
  if (e.base == (unicode ? kUnicodeString : kAnsiString)) return "TArrayOfString";
  if (e.base == (unicode ? kWideChar : kChar)) return "TArrayOfChar";
  if (e.base == kS32) return "TArrayOfInteger";
  return nullptr;
}

// The rectangle the canvas and window functions take, kept without its name by older
// containers: four Integers.
bool IsRect(const Container& c, const TypeRecord& t) {
  // The record must be unnamed and have exactly four fields. Each field must be an in-range,
  // unnamed S32 type.
  if (t.base != kRecord || !t.exportName.empty() || t.fieldTypes.size() != 4) return false;
  for (const std::uint32_t f : t.fieldTypes)
    if (f >= c.types.size() || c.types[f].base != kS32 || !c.types[f].exportName.empty()) return false;
  return true;
}

}  // namespace

bool IsSetupRect(const Container& c, std::uint32_t type) {
  return type < c.types.size() && IsRect(c, c.types[type]);
}

// Naming order: out of range gives e.g. "T9?", then the open array, the export name, the engine's
// simple name, the setup array name, TRect, and finally "T<number>". The checks on the open-array
// path keep its recursion to one level, because the element never takes that path again.
std::string TypeName(const Container& c, std::uint32_t type) {
  if (type >= c.types.size()) return "T" + std::to_string(type) + "?";
  const TypeRecord& t = c.types[type];
  // An open-array parameter's type is stored under the compiler's own name, "!OPENARRAYOF...":
  // the script wrote "array of ...". An array of itself is no element to name.
  if (t.base == kArray && t.exportName.starts_with("!OPENARRAY") && t.elementType != type &&
      t.elementType < c.types.size() && !c.types[t.elementType].exportName.starts_with("!OPENARRAY"))
    return "array of " + TypeName(c, t.elementType);
  // A stored export name wins over the simple name of the base type.
  if (!t.exportName.empty()) return Printable(t.exportName);
  if (const char* simple = SimpleName(t.base)) return simple;
  if (const char* setup = SetupArrayName(c, t)) return setup;
  if (IsRect(c, t)) return "TRect";
  return "T" + std::to_string(type);
}

// Types that already have a name return false: exported ones, the setup arrays and TRect. Only
// unnamed arrays, static arrays and records are declared.
bool NeedsTypeDeclaration(const Container& c, std::uint32_t type) {
  if (type >= c.types.size()) return false;
  const TypeRecord& t = c.types[type];
  if (!t.exportName.empty() || SetupArrayName(c, t) != nullptr || IsRect(c, t)) return false;
  return t.base == kArray || t.base == kStaticArray || t.base == kRecord;
}

// c.types is indexed without a check, so the caller must pass an in-range type. For a record with
// an Integer field and a T4 field the text is "record Field0: Integer; Field1: T4; end".
std::string TypeDeclaration(const Container& c, std::uint32_t type) {
  const TypeRecord& t = c.types[type];
  if (t.base != kRecord) return TypeDescription(c, type);
  std::string out = "record";
  for (std::size_t i = 0; i < t.fieldTypes.size(); ++i)
    out += " Field" + std::to_string(i) + ": " + TypeName(c, t.fieldTypes[i]) + ";";
  return out + " end";
}

std::string TypeDescription(const Container& c, std::uint32_t type) {
  if (type >= c.types.size()) return "?";
  const TypeRecord& t = c.types[type];
  if (const char* simple = SimpleName(t.base)) return simple;
  switch (t.base) {
    case kClass: return "class " + Printable(t.className);
    case kInterface: return "interface {" + Hex(t.guid) + "}";
    case kProcPtr: return "procedure type (" + Hex(t.procParams) + ")";
    case kSet: return "set of " + std::to_string(t.setBits) + " elements";
    case kArray: return "array of " + TypeName(c, t.elementType);
    case kStaticArray: {
      // The stored offset is reinterpreted as signed 32-bit, so 0xFFFFFFFF reads as -1. The bound
      // is computed in 64 bits: start 0 and length 11 give "array[0..10]".
      const std::int64_t first = static_cast<std::int32_t>(t.startOffset);
      return "array[" + std::to_string(first) + ".." + std::to_string(first + t.length - 1) +
             "] of " + TypeName(c, t.elementType);
    }
    case kRecord: {
      std::string out = "record(";
      for (std::size_t i = 0; i < t.fieldTypes.size(); ++i)
        out += (i ? ", " : "") + TypeName(c, t.fieldTypes[i]);
      return out + ")";
    }
    default: return "base type " + std::to_string(t.base);
  }
}

// An index out of range, or a procedure stored without a name, falls back to "P<number>".
std::string ProcName(const Container& c, std::uint32_t proc) {
  if (proc < c.procs.size() && !c.procs[proc].name.empty()) return Printable(c.procs[proc].name);
  return "P" + std::to_string(proc);
}

// The first word is the result type, or "-1" for none. Each later word is '@' (by value) or '!'
// (by reference) followed by a decimal type number. "5 @3 !7" gives result 5 and params (false,3)
// and (true,7). Empty or malformed text leaves known false.
Signature ReadSignature(const std::string& decl) {
  Signature s;
  std::istringstream words(decl);
  std::string word;
  if (!(words >> word)) return s;
  auto number = [](std::string_view text, std::uint32_t& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "3x", "-2" or an empty text is rejected.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
  };
  if (word != "-1") {
    if (!number(word, s.resultType)) return s;
    s.hasResult = true;
  }
  while (words >> word) {
    std::uint32_t type = 0;
    if (word.size() < 2 || (word[0] != '@' && word[0] != '!') ||
        !number(std::string_view(word).substr(1), type))
      return Signature{};
    // The flag is true for '!', meaning a var parameter.
    s.params.emplace_back(word[0] == '!', type);
  }
  s.known = true;
  return s;
}

// c.procs is indexed unchecked. An unreadable declaration has hasResult false, so it is shown as
// "procedure NAME ; declaration not readable: ...".
std::string ScriptDeclaration(const Container& c, std::uint32_t proc) {
  const ProcRecord& p = c.procs[proc];
  const Signature s = ReadSignature(p.decl);
  std::string out = (s.hasResult ? "function " : "procedure ") + ProcName(c, proc);
  if (!s.known) return out + " ; declaration not readable: \"" + Printable(p.decl) + "\"";
  out += '(';
  for (std::size_t i = 0; i < s.params.size(); ++i) {
    if (i) out += "; ";
    if (s.params[i].first) out += "var ";
    out += "Param" + std::to_string(i + 1) + ": " + TypeName(c, s.params[i].second);
  }
  out += ')';
  if (s.hasResult) out += ": " + TypeName(c, s.resultType);
  return out;
}

// Negative offsets count back from the frame base. For a function, -1 is Result and -2 is Param1.
// For a procedure, -1 is Param1. In a two-parameter function, -3 is Param2 and -4 is Stack[-4].
// Offset 0, and any negative offset under an unknown signature, stays Stack[offset].
std::string VarName(const Container& c, const Signature& s, const VarRef& v) {
  if (v.global) {
    if (v.globalNumber < c.vars.size() && !c.vars[v.globalNumber].exportName.empty())
      return Printable(c.vars[v.globalNumber].exportName);
    return "G" + std::to_string(v.globalNumber);
  }
  const std::int64_t off = v.stackOffset;
  if (off > 0) return "Var" + std::to_string(off);
  if (s.known && off < 0) {
    std::int64_t slot = -off;  // 1 = nearest the frame's base
    if (s.hasResult) {
      if (slot == 1) return "Result";
      --slot;
    }
    if (slot <= static_cast<std::int64_t>(s.params.size())) return "Param" + std::to_string(slot);
  }
  return "Stack[" + std::to_string(off) + "]";
}

}  // namespace tavrix::disasm
