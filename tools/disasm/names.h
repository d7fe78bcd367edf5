// How types, values, variables and procedures are named in the listing.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "disasm/container.h"
#include "disasm/instruction.h"

namespace tavrix::disasm {

// The text with every byte outside printable ASCII shown as '?': stored names cannot break
// the listing's lines.
std::string Printable(std::string_view text);

// Short name for use in declarations and operands: the export name, the engine's name of a
// simple type, or "T<number>" for composite types.
std::string TypeName(const Container& c, std::uint32_t type);
// Whether the type is the rectangle of the setup's canvas functions (TRect) kept without its name.
bool IsSetupRect(const Container& c, std::uint32_t type);
// Whether the rebuilt source declares the type in its type section: arrays and records
// stored without a name the setup program knows them by.
bool NeedsTypeDeclaration(const Container& c, std::uint32_t type);
// Its declaration: "array of T3", "array[0..10] of BOOLEAN", "record Field0: Integer; end".
std::string TypeDeclaration(const Container& c, std::uint32_t type);
// The full description of a type for the type table ("array of T3", "class TFORM", ...).
std::string TypeDescription(const Container& c, std::uint32_t type);

// A constant as "<type>(<value>)", texts quoted the Pascal way ('it''s'#13#10).
std::string ValueText(const Container& c, const Value& v);
// The value alone, texts bracketed as ['...']; 8-bit texts through `codePage` when not 0.
std::string ConstantText(const Container& c, const Value& v, unsigned codePage);
// The value as the rebuilt source writes it: texts as whole Pascal literals, 'it''s'#13#10.
std::string SourceText(const Container& c, const Value& v, unsigned codePage);

// A procedure's name for calls: its stored name, or "P<number>" when none is stored.
std::string ProcName(const Container& c, std::uint32_t proc);

// Result and parameters of a script procedure, read from its exported "-1 @3 !5" declaration.
struct Signature {
  bool known = false;          // false: the declaration could not be read
  bool hasResult = false;
  std::uint32_t resultType = 0;
  std::vector<std::pair<bool, std::uint32_t>> params;  // (by reference, type)
};
Signature ReadSignature(const std::string& decl);
// "function NAME(Param1: T; var Param2: T): R" or "procedure NAME(...)".
std::string ScriptDeclaration(const Container& c, std::uint32_t proc);

// A variable operand: G<n> (or its exported name), Result, Param<n>, Var<n>, Stack[<offset>].
std::string VarName(const Container& c, const Signature& s, const VarRef& v);

}  // namespace tavrix::disasm
