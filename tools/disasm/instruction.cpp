// Decoding of one instruction: the opcode byte, then its operands in the order the engine reads.
#include "disasm/instruction.h"

#include <limits>

#include <string>

#include "disasm/byte_cursor.h"

namespace tavrix::disasm {

namespace {

// Decodes one instruction: a cursor over the procedure's bytes, the container for range checks and
// the caller's record to fill. Each helper returns false at the first problem and leaves its
// reason in why_, which Run hands back.
class Decoder {
 public:
  Decoder(std::string_view code, std::uint32_t offset, const Container& c, Instruction& out)
      : in_(code, offset), c_(c), out_(out) {}

  bool Run(std::string& reason) {
    // Resetting the record first keeps a reused Instruction from carrying operands or targets of
    // the previous one.
    out_ = Instruction{};
    out_.offset = static_cast<std::uint32_t>(in_.Pos());
    if (!in_.U8(out_.opcode)) return Fail(reason, "cut short");
    if (!Operands()) return Fail(reason, why_);
    // Size is the count of bytes the cursor moved over, opcode byte included.
    out_.size = static_cast<std::uint32_t>(in_.Pos()) - out_.offset;
    return true;
  }

 private:
  static bool Fail(std::string& reason, const std::string& text) {
    reason = text;
    return false;
  }
  bool Bad(std::string text) {
    why_ = std::move(text);
    return false;
  }

  // Operands are read in the engine's order. Each && chain stops at the first failed read, so why_
  // names the first problem and nothing after it.
  bool Operands() {
    switch (out_.opcode) {
      case kAssign: case kSetPointer: case kSetPointerCopy:
        return Var() && Var();
      case kCalculate:
        return Byte() && Var() && Var();
      case kCompare:
        return Byte() && Var() && Var() && Var();
      case kPush: case kPushVar: case kCallVar: case kBoolNot: case kNegate: case kIntNot:
      case kInc: case kDec:
        return Var();
      case kPop: case kReturn: case kNop:
        return true;
      case kCall:
        if (!Number(out_.number)) return false;
        // Checking against procs.size() means a decoded call's number can index procs directly
        // later.
        if (out_.number >= c_.procs.size())
          return Bad("call of procedure " + std::to_string(out_.number) + " that does not exist");
        return true;
      case kPushType:
        if (!Number(out_.number)) return false;
        return KnownType(out_.number);
      case kSetStackType:
        return Number(out_.number) && KnownType(out_.number) && Number(out_.number2);
      case kGoto: case kFlagGoto: case kPopGoto: case kPop2Goto:
        return Jump();
      // The distance comes before the condition, but the target is taken only after the condition
      // is read.
      case kGotoIf: case kGotoIfNot: {
        std::uint32_t rel = 0;
        if (!Number(rel) || !Var()) return false;
        // The distance counts from the end of the whole instruction, condition included.
        Target(rel);
        return true;
      }
      case kSetFlag:
        return Var() && Byte();
      case kPushExceptionHandler:
        return Handler();
      case kPopExceptionHandler:
        return Byte();
      default:
        return Bad("unknown opcode " + std::to_string(out_.opcode));
    }
  }

  // The `|| Bad(...)` form makes a failed read return false with a reason. The byte always lands
  // in subcode: the operator, the flag negation or the handler end.
  bool Byte() { return in_.U8(out_.subcode) || Bad("operand cut short"); }
  bool Number(std::uint32_t& v) { return in_.U32(v) || Bad("operand cut short"); }

  bool KnownType(std::uint32_t type) {
    return type < c_.types.size() || Bad("type " + std::to_string(type) + " does not exist");
  }

  bool Jump() {
    std::uint32_t rel = 0;
    if (!Number(rel)) return false;
    Target(rel);
    return true;
  }

  // A jump's target, a signed distance from here. One before the start stays one: -1 would
  // read as an absent handler part.
  void Target(std::uint32_t rel) {
    // The stored distance is reinterpreted as signed. Example: at position 20 with rel 0xFFFFFFF0
    // (-16) the target is 4. At position 3 with rel -4 it would be -1, which equals kNoTarget, so
    // it is stored as the int64 minimum instead.
    const std::int64_t target = static_cast<std::int64_t>(in_.Pos()) + static_cast<std::int32_t>(rel);
    out_.targets.push_back(target < 0 ? std::numeric_limits<std::int64_t>::min() : target);
  }

  // Four distances, in the order finally, except, finally2, end. All count from the end of the
  // fourth one and are added unsigned, so they point forward only. A stored kNone marks an absent
  // part and becomes kNoTarget.
  bool Handler() {
    std::uint32_t rel[4] = {};
    for (auto& r : rel)
      if (!Number(r)) return false;
    const auto end = static_cast<std::int64_t>(in_.Pos());
    for (const std::uint32_t r : rel)
      out_.targets.push_back(r == kNone ? kNoTarget : end + static_cast<std::int64_t>(r));
    return true;
  }

  bool Address(VarRef& v) {
    std::uint32_t address = 0;
    if (!Number(address)) return false;
    // Below kFirstStackAddress the number is a global, checked against vars. Otherwise it is
    // relative to the frame base: 0x5FFFFFFF gives -1 (result or parameter side) and 0x60000002
    // gives +2 (locals).
    if (address < kFirstStackAddress) {
      if (address >= c_.vars.size())
        return Bad("global variable " + std::to_string(address) + " does not exist");
      v.global = true;
      v.globalNumber = address;
    } else {
      v.stackOffset = static_cast<std::int32_t>(address - kStackBaseAddress);
    }
    return true;
  }

  // Kind byte 0 is a plain variable and 1 a constant of the type named by the next number, read by
  // ReadValue, which sets why_ itself on failure. Kind 2 is a variable with a constant index and 3
  // a variable indexed by another variable. The operand is appended only when fully read.
  bool Var() {
    Operand op;
    std::uint8_t kind = 0;
    if (!in_.U8(kind)) return Bad("operand cut short");
    switch (kind) {
      case 0:
        if (!Address(op.var)) return false;
        break;
      case 1: {
        std::uint32_t type = 0;
        if (!Number(type)) return false;
        op.kind = Operand::kConstant;
        if (!ReadValue(in_, type, c_.types, op.constant, why_)) return false;
        break;
      }
      case 2:
        op.kind = Operand::kConstIndexed;
        if (!Address(op.var) || !Number(op.index)) return false;
        break;
      case 3:
        op.kind = Operand::kVarIndexed;
        if (!Address(op.var) || !Address(op.indexVar)) return false;
        break;
      default:
        return Bad("unknown operand kind " + std::to_string(kind));
    }
    out_.operands.push_back(std::move(op));
    return true;
  }

  ByteCursor in_;
  const Container& c_;
  Instruction& out_;
  std::string why_;
};

}  // namespace

// A fresh Decoder per call, so nothing carries over from one instruction to the next.
bool DecodeInstruction(std::string_view code, std::uint32_t offset, const Container& c,
                       Instruction& out, std::string& reason) {
  return Decoder(code, offset, c, out).Run(reason);
}

}  // namespace tavrix::disasm
