// One bytecode instruction of a script procedure, decoded into a plain record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/container.h"

namespace tavrix::disasm {

enum Opcode : std::uint8_t {
  kAssign = 0, kCalculate = 1, kPush = 2, kPushVar = 3, kPop = 4, kCall = 5, kGoto = 6,
  kGotoIf = 7, kGotoIfNot = 8, kReturn = 9, kSetStackType = 10, kPushType = 11, kCompare = 12,
  kCallVar = 13, kSetPointer = 14, kBoolNot = 15, kNegate = 16, kSetFlag = 17, kFlagGoto = 18,
  kPushExceptionHandler = 19, kPopExceptionHandler = 20, kIntNot = 21, kSetPointerCopy = 22,
  kInc = 23, kDec = 24, kPopGoto = 25, kPop2Goto = 26, kNop = 255,
};

constexpr std::uint32_t kFirstStackAddress = 0x40000000;  // below: global variable numbers
constexpr std::uint32_t kStackBaseAddress = 0x60000000;   // the current frame's base slot

// A variable: a global by number, or a stack slot relative to the frame's base
// (negative: result and parameters, positive: locals and temporaries).
struct VarRef {
  bool global = false;
  std::uint32_t globalNumber = 0;
  std::int32_t stackOffset = 0;
};

struct Operand {
  enum Kind { kVariable, kConstant, kConstIndexed, kVarIndexed } kind = kVariable;
  VarRef var;                // kVariable, and the base of the indexed kinds
  Value constant;            // kConstant
  std::uint32_t index = 0;   // kConstIndexed: array element or record field
  VarRef indexVar;          // kVarIndexed
};

struct Instruction {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  std::uint8_t opcode = 0;
  std::uint8_t subcode = 0;       // operator of calculate/compare, flag negation, handler end
  std::uint32_t number = 0;       // called procedure, pushed type, stack type and slot
  std::uint32_t number2 = 0;
  std::vector<Operand> operands;
  // Jump destinations as offsets in the procedure (may lie outside it when damaged);
  // for an exception handler four of them, kNoTarget where a part is absent.
  std::vector<std::int64_t> targets;
};

constexpr std::int64_t kNoTarget = -1;

// Decodes the instruction at `offset`; false with a reason for an unknown opcode, an operand
// cut short or a reference to a procedure, type or global that does not exist.
bool DecodeInstruction(std::string_view code, std::uint32_t offset, const Container& c,
                       Instruction& out, std::string& reason);

}  // namespace tavrix::disasm
