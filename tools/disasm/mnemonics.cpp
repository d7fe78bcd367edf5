// Instruction names: one per opcode, or one per operator for calculations and comparisons.
#include "disasm/mnemonics.h"

#include "disasm/instruction.h"

namespace tavrix::disasm {

namespace {

// Lookup order matters here. MnemonicName returns the first entry whose opcode matches and whose
// subcode is -1 or equal to the one asked for. An opcode that has subcodes therefore lists one
// entry per known subcode and no -1 entry.
constexpr Mnemonic kTable[] = {
    {"ASSIGN", kAssign, -1},
    {"ADD", kCalculate, 0}, {"SUB", kCalculate, 1}, {"MUL", kCalculate, 2},
    {"DIV", kCalculate, 3}, {"MOD", kCalculate, 4}, {"SHL", kCalculate, 5},
    {"SHR", kCalculate, 6}, {"AND", kCalculate, 7}, {"OR", kCalculate, 8},
    {"XOR", kCalculate, 9}, {"AS", kCalculate, 10},
    {"PUSH", kPush, -1}, {"PUSHVAR", kPushVar, -1}, {"POP", kPop, -1},
    {"CALL", kCall, -1}, {"JUMP", kGoto, -1}, {"JUMPIF", kGotoIf, -1},
    {"JUMPIFNOT", kGotoIfNot, -1}, {"RET", kReturn, -1},
    {"SETSTACKTYPE", kSetStackType, -1}, {"PUSHTYPE", kPushType, -1},
    {"CMPGE", kCompare, 0}, {"CMPLE", kCompare, 1}, {"CMPGT", kCompare, 2},
    {"CMPLT", kCompare, 3}, {"CMPNE", kCompare, 4}, {"CMPEQ", kCompare, 5},
    {"CMPIN", kCompare, 6}, {"CMPIS", kCompare, 7},
    {"CALLVAR", kCallVar, -1}, {"SETPTR", kSetPointer, -1}, {"BOOLNOT", kBoolNot, -1},
    {"NEG", kNegate, -1}, {"SETFLAG", kSetFlag, 0}, {"SETFLAGNOT", kSetFlag, 1},
    {"JUMPFLAG", kFlagGoto, -1}, {"TRY", kPushExceptionHandler, -1},
    {"ENDTRY", kPopExceptionHandler, 0}, {"ENDFINALLY", kPopExceptionHandler, 1},
    {"ENDEXCEPT", kPopExceptionHandler, 2}, {"ENDFINALLY2", kPopExceptionHandler, 3},
    {"INTNOT", kIntNot, -1}, {"SETPTRCOPY", kSetPointerCopy, -1}, {"INC", kInc, -1},
    {"DEC", kDec, -1}, {"POPJUMP", kPopGoto, -1}, {"POP2JUMP", kPop2Goto, -1},
    {"NOP", kNop, -1},
};

}  // namespace

const Mnemonic* MnemonicTable(std::size_t& count) {
  // The element count of kTable, fixed at compile time, so a caller walking the table cannot
  // overrun it.
  count = sizeof kTable / sizeof kTable[0];
  return kTable;
}

// For example, kCalculate with subcode 12 matches no entry, but entries for that opcode exist, so
// the result is "CALC#12". An opcode with no entries at all gives "OP#<opcode>".
std::string MnemonicName(std::uint8_t opcode, std::uint8_t subcode) {
  bool hasSubcodes = false;
  for (const Mnemonic& m : kTable) {
    if (m.opcode != opcode) continue;
    if (m.subcode < 0 || m.subcode == subcode) return m.name;
    hasSubcodes = true;
  }
  // hasSubcodes stays false only when no entry carries the opcode, because a matching -1 entry
  // would already have returned.
  if (!hasSubcodes) return "OP#" + std::to_string(opcode);
  switch (opcode) {
    case kCalculate: return "CALC#" + std::to_string(subcode);
    case kCompare: return "CMP#" + std::to_string(subcode);
    case kSetFlag: return "SETFLAG#" + std::to_string(subcode);
    // Of the opcodes in the table, only kPopExceptionHandler carries subcodes and is not named in
    // the cases above, so it is the one that reaches here.
    default: return "ENDTRY#" + std::to_string(subcode);
  }
}

}  // namespace tavrix::disasm
