// Plain records of a compiled [Code] container ("IFPS") and the one entry point that reads it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::disasm {

constexpr std::uint32_t kSignature = 0x53504649;  // "IFPS" read as a little-endian number
constexpr std::uint32_t kOldestBuild = 12;
constexpr std::uint32_t kNewestBuild = 23;
constexpr std::uint32_t kNone = 0xFFFFFFFF;  // "no main procedure", "no handler offset"

// The engine's base type numbers.
enum BaseType : std::uint8_t {
  kReturnAddress = 0, kU8 = 1, kS8 = 2, kU16 = 3, kS16 = 4, kU32 = 5, kS32 = 6,
  kSingle = 7, kDouble = 8, kExtended = 9, kAnsiString = 10, kRecord = 11, kArray = 12,
  kPointer = 13, kPChar = 14, kResourcePointer = 15, kVariant = 16, kS64 = 17, kChar = 18,
  kWideString = 19, kWideChar = 20, kProcPtr = 21, kStaticArray = 22, kSet = 23,
  kCurrency = 24, kClass = 25, kInterface = 26, kNotificationVariant = 27,
  kUnicodeString = 28, kU64 = 29,
};

// A constant or attribute field: its type number and its bytes as stored.
struct Value {
  std::uint32_t type = 0;
  std::string bytes;
};

struct Attribute {
  std::string name;
  std::vector<Value> fields;
};

struct TypeRecord {
  std::uint8_t base = 0;
  std::string exportName;         // empty unless the type is exported by name
  std::string className;          // class types
  std::string guid;               // interface types: 16 bytes
  std::string procParams;         // procedure-pointer types: result and parameter modes
  std::uint32_t elementType = 0;  // arrays
  std::uint32_t length = 0;       // static arrays
  std::uint32_t startOffset = 0;  // static arrays, newer builds
  std::uint32_t setBits = 0;      // sets
  std::vector<std::uint32_t> fieldTypes;  // records
  std::vector<Attribute> attributes;
};

struct ProcRecord {
  bool imported = false;
  std::string name;   // import name, or the exported name of a script procedure
  std::string decl;   // import declaration (bytes), or the exported "-1 @3 !5" type list
  std::uint32_t codeOffset = 0;  // script procedures: where the bytecode lies in the container
  std::uint32_t codeLength = 0;
  std::vector<Attribute> attributes;
};

struct VarRecord {
  std::uint32_t type = 0;
  bool exported = false;
  std::string exportName;
};

struct Container {
  std::string bytes;  // the whole container; procedure bytecode is read from here
  std::uint32_t build = 0;
  std::uint32_t mainProc = kNone;
  std::vector<TypeRecord> types;
  std::vector<ProcRecord> procs;
  std::vector<VarRecord> vars;

  std::string_view Code(const ProcRecord& p) const {
    return std::string_view(bytes).substr(p.codeOffset, p.codeLength);
  }
};

// Reads the container; false with a one-line reason when it is damaged or of an unknown build.
bool ReadContainer(std::string bytes, Container& out, std::string& reason);

// Table readers, used in this order by ReadContainer. Each returns false with a reason.
class ByteCursor;
bool ReadTypes(ByteCursor& in, std::uint32_t count, std::uint32_t build,
               std::vector<TypeRecord>& out, std::string& reason);
bool ReadProcs(ByteCursor& in, std::uint32_t count, const Container& c,
               std::vector<ProcRecord>& out, std::string& reason);
bool ReadVars(ByteCursor& in, std::uint32_t count, std::size_t typeCount,
              std::vector<VarRecord>& out, std::string& reason);
bool ReadAttributes(ByteCursor& in, const std::vector<TypeRecord>& types,
                    std::vector<Attribute>& out, std::string& reason);

// Reads one stored value of `type` (a constant operand or an attribute field).
bool ReadValue(ByteCursor& in, std::uint32_t type, const std::vector<TypeRecord>& types,
               Value& out, std::string& reason);

}  // namespace tavrix::disasm
