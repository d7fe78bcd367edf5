// Rebuilds a procedure's statements: the stack operations are followed symbolically, so that
// temporaries fold into expressions and calls take their arguments from the slots pushed for
// them; the jumps are matched against the shapes the compiler gives if/else, the loops and
// try blocks. A jump that fits no shape becomes a goto to a label, for that jump alone.
#include "disasm/pascal_proc.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "disasm/call_shape.h"
#include "disasm/case_chains.h"
#include "disasm/instruction.h"
#include "disasm/names.h"
#include "disasm/pascal_expr.h"
#include "disasm/pascal_names.h"
#include "disasm/proc_code.h"

namespace tavrix::disasm {

namespace {

// Formats a byte offset as an eight-digit hexadecimal label, so offset 0x1A becomes "L_0000001A".
// LabelName and RebuildProc's label list both use it, so a goto and the label it names always
// agree.
std::string LabelText(std::int64_t offset) {
  char name[24];
  std::snprintf(name, sizeof name, "L_%08llX", static_cast<unsigned long long>(offset));
  return name;
}

// One entry of the symbolic stack. The first f_.locals entries are the procedure's locals, and
// temporaries and pushed arguments lie above them. kValue means the slot stands for an expression.
// kRef means it stands for a named variable or for another slot. kEmpty means it holds nothing yet
// and is read as its fallback name.
struct Slot {
  std::uint32_t type = 0;
  enum Kind { kEmpty, kValue, kRef } kind = kEmpty;
  Expr value;
  std::string refName;      // kRef to a named variable
  // Zero-based, so it is set from a VarRef's stackOffset minus one.
  std::int64_t refSlot = -1;  // kRef to another slot (index into the stack)
  bool unreadCall = false;  // a call's result nobody has read: a statement when dropped
  const Value* constant = nullptr;  // the value is this constant: a call may name it
  std::vector<std::string> elements;  // an open array built for a call: [a, b, c]
  // The key into reads_ and kept_, which decide whether the result later gets a TempN variable of
  // its own.
  std::int64_t call = -1;  // the value is the result of the call at this instruction
  // Set by kPush and kPushVar from OperandType. ArgumentType prefers it to the slot's own type
  // when it is known.
  std::uint32_t argType = kNone;  // pushed as an argument: the type of what was pushed
};

// What one run learns for the next: the jumps that need labels, and the call results read
// more than once (an object created for "with", a case selector), which get a variable of
// their own so that the call is not repeated in the text.
struct RunFacts {
  // Instruction indices that some goto targets. Walk writes a label before each of them.
  std::set<std::int64_t> labels;
  // Instruction indices of calls whose result Call stores in a TempN variable instead of repeating
  // the call text.
  std::set<std::int64_t> kept;
};

// A slot with a type and no contents, as the locals and kPushType produce.
Slot Typed(std::uint32_t type) {
  Slot s;
  s.type = type;
  return s;
}

// Instruction indices that JumpStatement compares a jump's target with. A continueAt of -1, as
// repeat loops use, never matches, so no jump there becomes Continue.
struct Loop {
  std::int64_t continueAt, breakAt;
};

// Walk compares the indent with this limit. The indent grows by one for each nested region, and
// the run fails above the limit.
constexpr int kMaxNesting = 200;  // deeper structure is written with gotos

// One pass over a decoded procedure. The constructor places the locals and finds the back edges,
// Run walks the whole code into lines, and Learned reports what the next pass should write
// differently. RebuildProc makes a fresh Rebuilder for each pass because the walk consumes the
// stack state.
class Rebuilder {
 public:
  // labels_ and kept_ are references into the caller's RunFacts, which must outlive this object.
  // The parameter names are looked up once, by the procedure's name and parameter count.
  Rebuilder(const Container& c, std::uint32_t proc, const DecodedProc& d, const StackFacts& f,
            std::size_t length, const PascalOptions& o, const RunFacts& known)
      : c_(c), proc_(proc), sig_(ReadSignature(c.procs[proc].decl)), d_(d), f_(f), length_(length), o_(o),
        labels_(known.labels), kept_(known.kept),
        paramNames_(EventParamNames(c.procs[proc].name, sig_.params.size())) {
    // Local k lives in stack_[k-1], matching the VarRef stackOffset numbering that Temp and TypeOf
    // use.
    for (std::uint32_t k = 0; k < f.locals; ++k) stack_.push_back(Typed(f.localTypes[k]));
    // Done before the walk because Walk asks BackEdge at every instruction whether a loop starts
    // there.
    FindBackEdges();
  }

  bool Run(std::vector<std::string>& body, std::string& reason) {
    // The walk starts at instruction index f_.locals and runs to the end of the code. It skips one
    // instruction per local, whose slots the constructor has already placed.
    Walk(static_cast<std::int64_t>(f_.locals), static_cast<std::int64_t>(d_.code.size()), 1);
    body = std::move(lines_);
    // The lines written so far are handed back even on failure. reason receives the first failure
    // recorded.
    if (!failure_.empty()) return (reason = failure_), false;
    return true;
  }
  // A call index goes into kept when its result was read more than once in this pass. For example,
  // reads_[12] == 2 puts 12 into kept.
  RunFacts Learned() const {
    RunFacts f;
    f.labels = gotos_;
    for (const auto& [call, count] : reads_)
      if (count > 1) f.kept.insert(call);
    return f;
  }
  const std::vector<std::string>& Temps() const { return temps_; }
  const std::map<std::uint32_t, std::vector<std::uint32_t>>& ImportTypes() const { return importTypes_; }

 private:
  // ---- output
  void Emit(int indent, std::string text) {
    lines_.push_back(std::string(2 * indent, ' ') + std::move(text));
    lastAssign_.clear();
  }
  void Statement(int indent, const std::string& text) { Emit(indent, text + ";"); }
  void Assign(int indent, const std::string& target, const Expr& value) {
    Statement(indent, target + " := " + value.text);
    lastAssign_ = target;
    lastValue_ = value;
  }

  // An index past the last instruction stands for the end of the procedure and uses its byte
  // length. A jump to the end therefore gets a label as well.
  std::string LabelName(std::int64_t index) const {
    const std::int64_t offset = index < static_cast<std::int64_t>(d_.code.size())
                                    ? d_.code[static_cast<std::size_t>(index)].offset
                                    : static_cast<std::int64_t>(length_);
    return LabelText(offset);
  }

  // ---- operands
  Slot* Temp(const VarRef& v) {
    if (v.global || v.stackOffset <= static_cast<std::int32_t>(f_.locals)) return nullptr;
    const auto k = static_cast<std::size_t>(v.stackOffset);
    if (k > stack_.size()) {
      Fail("a slot above the stack is used");
      return nullptr;
    }
    return &stack_[k - 1];
  }

  // Positive offsets are named by position, LocalN or TempN. Everything else comes from VarName,
  // and an event function's "Param2" becomes the second entry of paramNames_.
  std::string NameOf(const VarRef& v) const {
    if (!v.global && v.stackOffset > 0) {
      if (v.stackOffset <= static_cast<std::int32_t>(f_.locals))
        return "Local" + std::to_string(v.stackOffset);
      return "Temp" + std::to_string(v.stackOffset);
    }
    const std::string name = VarName(c_, sig_, v);
    // An event function's parameters by the names the setup program gives them.
    if (!paramNames_.empty() && name.starts_with("Param")) {
      const std::size_t k = static_cast<std::size_t>(std::atoi(name.c_str() + 5));
      if (k >= 1 && k <= paramNames_.size()) return paramNames_[k - 1];
    }
    return name;
  }

  // Negative offsets count into the frame. With a result, -1 is the result and -2 is the first
  // parameter. Without one, -1 is the first parameter. The post-decrement below shifts the count
  // by one only when a result exists.
  std::uint32_t TypeOf(const VarRef& v) const {
    if (v.global) return v.globalNumber < c_.vars.size() ? c_.vars[v.globalNumber].type : kNone;
    if (v.stackOffset > 0) {
      const auto k = static_cast<std::size_t>(v.stackOffset);
      return k <= stack_.size() ? stack_[k - 1].type : kNone;
    }
    std::int64_t slot = -static_cast<std::int64_t>(v.stackOffset);
    if (sig_.hasResult && slot-- == 1) return sig_.resultType;
    if (slot >= 1 && slot <= static_cast<std::int64_t>(sig_.params.size()))
      return sig_.params[static_cast<std::size_t>(slot - 1)].second;
    return kNone;
  }

  // A named variable becomes an atom with its name. An open-array temporary that holds no whole
  // value prints the elements collected so far. Any other temporary yields whatever expression it
  // stands for.
  Expr ReadVar(const VarRef& v) {
    Slot* s = Temp(v);
    if (s == nullptr) return Atom(NameOf(v));
    if (IsOpenArray(*s) && s->kind != Slot::kValue) return Atom(OpenArray(*s));
    return ReadSlot(*s, NameOf(v));
  }
  // A temporary the compiler builds an array literal in: its open-array types, and the array
  // of Variant it passes to the late-bound (IDispatch) calls, which it keeps without a name.
  bool IsOpenArray(const Slot& s) const {
    if (s.type >= c_.types.size()) return false;
    const TypeRecord& t = c_.types[s.type];
    if (t.exportName.starts_with("!OPENARRAY")) return true;
    return t.exportName.empty() && t.base == kArray && t.elementType < c_.types.size() &&
           c_.types[t.elementType].base == kVariant;
  }
  // Elements never written stay empty, so writing only indices 0 and 2 prints "[a, , c]".
  static std::string OpenArray(const Slot& s) {
    std::string out = "[";
    for (std::size_t k = 0; k < s.elements.size(); ++k) out += (k ? ", " : "") + s.elements[k];
    return out + "]";
  }
  // A slot that refers to another is followed a bounded number of steps: hostile code can
  // make slots refer to each other in a ring.
  Expr ReadSlot(Slot& s, const std::string& fallback, int hops = 0) {
    if (hops > 16) {
      Fail("slots refer to each other in a ring");
      return Atom(fallback);
    }
    switch (s.kind) {
      case Slot::kValue:
        s.unreadCall = false;
        // reads_ feeds Learned. readLog_ lets IfAt take back the reads of a condition it folds
        // away.
        if (s.call >= 0) ++reads_[s.call], readLog_.push_back(s.call);
        return s.value;
      case Slot::kRef:
        if (s.refSlot >= 0 && static_cast<std::size_t>(s.refSlot) < stack_.size())
          return ReadSlot(stack_[static_cast<std::size_t>(s.refSlot)], fallback, hops + 1);
        return Atom(s.refName);
      default: return Atom(fallback);
    }
  }

  // For a record, a wholly numeric index is a field number and is named by RecordFieldName; a
  // non-numeric index gives ".Field" plus its text. Any other type is indexed with brackets, as in
  // "A[I]".
  std::string Element(const VarRef& base, const std::string& index) {
    const std::uint32_t type = TypeOf(base);
    const Expr b = ReadVar(base);
    const std::string head = Wrapped(b, kAtom);
    if (type < c_.types.size() && c_.types[type].base == kRecord) {
      std::uint32_t field = 0;
      const auto r = std::from_chars(index.data(), index.data() + index.size(), field);
      if (r.ec == std::errc() && r.ptr == index.data() + index.size())
        return head + "." + RecordFieldName(c_, type, field);
      return head + ".Field" + index;
    }
    return head + "[" + index + "]";
  }

  Expr Read(const Operand& op) {
    switch (op.kind) {
      case Operand::kConstant: return Atom(ConstantName(c_, op.constant, o_.codePage));
      case Operand::kConstIndexed: return Atom(Element(op.var, std::to_string(op.index)));
      case Operand::kVarIndexed: return Atom(Element(op.var, ReadVar(op.indexVar).text));
      default: return ReadVar(op.var);
    }
  }

  // The text of an operand as an assignment's target.
  std::string Target(const Operand& op) {
    switch (op.kind) {
      case Operand::kConstIndexed: return Element(op.var, std::to_string(op.index));
      case Operand::kVarIndexed: return Element(op.var, ReadVar(op.indexVar).text);
      default: return NameOf(op.var);
    }
  }

  // A write to a temporary changes the symbolic stack and emits nothing. Only named variables,
  // indexed targets and references by name produce an assignment line. A constant-indexed write
  // into an open-array temporary records the element's text instead.
  void Write(int indent, const Operand& op, const Expr& value) {
    if (op.kind == Operand::kConstIndexed)
      if (Slot* s = Temp(op.var); s != nullptr && IsOpenArray(*s)) {
        // Indices from 4096 upward are dropped, which bounds how far the element list can grow.
        if (op.index < 4096) {
          if (s->elements.size() <= op.index) s->elements.resize(op.index + 1);
          s->elements[op.index] = value.text;
        }
        return;
      }
    if (op.kind == Operand::kVariable) {
      if (Slot* s = Temp(op.var)) {
        if (s->kind == Slot::kRef) {
          if (s->refSlot >= 0 && static_cast<std::size_t>(s->refSlot) < stack_.size()) {
            Slot& to = stack_[static_cast<std::size_t>(s->refSlot)];
            // The constant and call marks are reset so that a stale constant name, or a read count
            // for an earlier call, does not stick to the new value.
            to.kind = Slot::kValue, to.value = value, to.unreadCall = false, to.constant = nullptr, to.call = -1;
          } else {
            Assign(indent, s->refName, value);
          }
          return;
        }
        s->kind = Slot::kValue, s->value = value, s->unreadCall = false, s->constant = nullptr, s->call = -1;
        return;
      }
    }
    Assign(indent, Target(op), value);
  }

  // For an indexed operand this gives the element type of an array, or a record field's type when
  // the field number is constant. It returns kNone where neither applies.
  std::uint32_t OperandType(const Operand& op) const {
    if (op.kind == Operand::kConstant) return op.constant.type;
    const std::uint32_t base = TypeOf(op.var);
    if (op.kind == Operand::kVariable || base >= c_.types.size()) return base;
    const TypeRecord& t = c_.types[base];
    if (t.base == kArray || t.base == kStaticArray) return t.elementType;
    if (t.base == kRecord && op.kind == Operand::kConstIndexed && op.index < t.fieldTypes.size())
      return t.fieldTypes[op.index];
    return kNone;
  }

  // What a slot passes to a call: a temporary's own type, or the type of what was pushed.
  std::uint32_t ArgumentType(const Slot& s) const {
    if (s.kind == Slot::kRef && s.refSlot >= 0 && static_cast<std::size_t>(s.refSlot) < stack_.size())
      return stack_[static_cast<std::size_t>(s.refSlot)].type;
    return s.argType != kNone ? s.argType : s.type;
  }

  // Records the types actually passed to a DLL import. types[0] is the result and types[k+1] is
  // parameter k. The result slot is on top, with parameter 0 just below it and later parameters
  // deeper down.
  void NoteImportTypes(std::uint32_t proc, std::size_t top, std::size_t params, bool hasResult) {
    std::vector<std::uint32_t> types(params + 1, kNone);
    if (hasResult) types[0] = ArgumentType(stack_[top - 1]);
    const std::size_t first = top - (hasResult ? 1 : 0);
    for (std::size_t k = 0; k < params; ++k) types[k + 1] = ArgumentType(stack_[first - 1 - k]);
    auto& known = importTypes_[proc];
    if (known.size() != types.size()) known.assign(types.size(), kNone);
    // Only unknown or out-of-range entries are overwritten, so the first usable type seen for a
    // position stays.
    for (std::size_t k = 0; k < types.size(); ++k)
      if (known[k] == kNone || known[k] >= c_.types.size()) known[k] = types[k];
  }

  // Tells CalcOperator whether the target is floating point or currency, which selects the
  // operator's spelling.
  bool IsReal(const Operand& op) const {
    const std::uint32_t t = op.kind == Operand::kVariable ? TypeOf(op.var) : kNone;
    if (t >= c_.types.size()) return false;
    const auto b = c_.types[t].base;
    return b == kSingle || b == kDouble || b == kExtended || b == kCurrency;
  }

  // ---- one instruction that is no jump
  void Step(int indent, const Instruction& i) {
    const auto& ops = i.operands;
    switch (i.opcode) {
      case kAssign:
        Write(indent, ops[0], Read(ops[1]));
        // The pointer refers to the instruction's own operand, which lives in d_ for the whole
        // run. A later call can then name the constant (MB_YESNO and the like).
        if (ops[1].kind == Operand::kConstant && ops[0].kind == Operand::kVariable)
          if (Slot* s = Temp(ops[0].var); s != nullptr && s->kind == Slot::kValue)
            s->constant = &ops[1].constant;
        return;
      case kCalculate: {
        // Only a named variable can merge. A temporary's arithmetic already folds into its
        // expression.
        const std::string target = ops[0].kind == Operand::kVariable && Temp(ops[0].var) == nullptr
                                       ? Target(ops[0]) : std::string();
        const Expr right = Read(ops[1]);
        const char* op = CalcOperator(i.subcode, IsReal(ops[0]));
        // "X := a" followed by "X := X + b" is one assignment, "X := a + b", when b does
        // not read X.
        if (!target.empty() && target == lastAssign_ && right.text.find(target) == std::string::npos) {
          lines_.pop_back();
          const Expr merged = Binary(lastValue_, op, right);
          Assign(indent, target, merged);
          return;
        }
        Write(indent, ops[0], Binary(Read(ops[0]), op, right));
        return;
      }
      case kCompare: {
        Expr left = Read(ops[1]);
        Expr right = Read(ops[2]);
        // Whichever side is the constant is named according to the other side's text, so
        // "CurPageID = 10" can read as a wizard page name.
        if (ops[2].kind == Operand::kConstant) {
          const std::string named = ComparedConstant(c_, proc_, left.text, ops[2].constant);
          if (!named.empty()) right = Atom(named);
        } else if (ops[1].kind == Operand::kConstant) {  // "wpReady = CurPageID"
          const std::string named = ComparedConstant(c_, proc_, right.text, ops[1].constant);
          if (!named.empty()) left = Atom(named);
        }
        Write(indent, ops[0], Binary(left, CompareOperator(i.subcode), right));
        return;
      }
      case kBoolNot: case kIntNot: Write(indent, ops[0], Negate(Read(ops[0]))); return;
      case kNegate: Write(indent, ops[0], Unary("-", Read(ops[0]))); return;
      case kInc: case kDec: {
        const char* name = i.opcode == kInc ? "Inc" : "Dec";
        // Inc or Dec of a temporary folds into its expression as "+ 1" or "- 1". On anything else
        // it stays an Inc or Dec statement.
        if (Temp(ops[0].var) && ops[0].kind == Operand::kVariable) {
          Write(indent, ops[0], Binary(Read(ops[0]), i.opcode == kInc ? "+" : "-", Atom("1")));
          return;
        }
        Statement(indent, std::string(name) + "(" + Target(ops[0]) + ")");
        return;
      }
      // A value argument. The slot holds the expression and remembers the type pushed for
      // ArgumentType.
      case kPush: {
        Slot s;
        s.kind = Slot::kValue;
        s.argType = OperandType(ops[0]);
        s.value = Read(ops[0]);
        stack_.push_back(s);
        return;
      }
      // A by-reference argument. It refers to a temporary by its zero-based stack index, or to
      // anything else by its target text, so a call result can later be written through it.
      case kPushVar: {
        Slot s;
        s.kind = Slot::kRef;
        const Operand& op = ops[0];
        s.argType = OperandType(op);
        if (op.kind == Operand::kVariable && Temp(op.var) != nullptr)
          s.refSlot = op.var.stackOffset - 1;
        else
          s.refName = op.kind == Operand::kConstant ? Read(op).text : Target(op);
        stack_.push_back(s);
        return;
      }
      // An empty typed slot, such as the place a call writes its result into.
      case kPushType: stack_.push_back(Typed(i.number)); return;
      case kPop: Pop(indent, 1); return;
      case kCall: Call(indent, i.number); return;
      // Kept for the next kFlagGoto. A nonzero subcode stores the negated condition.
      case kSetFlag: flag_ = i.subcode ? Negate(Read(ops[0])) : Read(ops[0]); return;
      // A temporary pointer becomes an alias of the target. refName keeps the target's text, and
      // refSlot is set when the target is itself a temporary.
      case kSetPointer: case kSetPointerCopy:
        if (ops[0].kind == Operand::kVariable && Temp(ops[0].var) != nullptr) {
          Slot* s = Temp(ops[0].var);
          s->kind = Slot::kRef;
          s->refSlot = -1;
          s->refName = Target(ops[1]);
          if (ops[1].kind == Operand::kVariable && Temp(ops[1].var) != nullptr)
            s->refSlot = ops[1].var.stackOffset - 1;
          return;
        }
        // Pointer setting on a named variable has no Pascal statement, so it is kept only as a
        // remark.
        Emit(indent, Remark(Target(ops[0]) + " now refers to " + Target(ops[1])));
        return;
      case kSetStackType: case kNop: return;
      case kCallVar: Fail("a call through a procedure variable"); return;
      default: Fail("an instruction out of place: " + std::to_string(i.opcode)); return;
    }
  }

  // A call result that was never read is written as a statement when its slot is dropped, so a
  // function called only for its effect still appears.
  void Pop(int indent, int count) {
    for (int k = 0; k < count; ++k) {
      if (stack_.size() <= f_.locals) return Fail("the stack underflows");
      if (stack_.back().unreadCall) Statement(indent, stack_.back().value.text);
      stack_.pop_back();
    }
  }

  // Reads the arguments downwards from the top of the stack: first the result slot when there is
  // one, then one slot per parameter, starting with the first parameter. The stack keeps its size,
  // and later kPop instructions remove the slots.
  void Call(int indent, std::uint32_t proc) {
    const CallShape shape = ShapeOf(c_, proc);
    if (!shape.known) return Fail("the declaration of " + ProcName(c_, proc) + " is not readable");
    const std::size_t need = shape.byReference.size() + (shape.hasResult ? 1 : 0);
    if (stack_.size() < f_.locals + need) return Fail("a call finds too few arguments");
    std::size_t top = stack_.size();
    if (c_.procs[proc].imported && c_.procs[proc].decl.starts_with("dll:"))
      NoteImportTypes(proc, top, shape.byReference.size(), shape.hasResult);
    // The result slot is not read. It is where the call's text is stored or assigned at the end.
    Slot* result = shape.hasResult ? &stack_[--top] : nullptr;
    std::vector<Expr> args;
    // SETARRAYLENGTH with two arguments whose first refers to an open-array temporary is only the
    // compiler sizing "[a, b, c]". No statement is written for it.
    const bool sizesOpenArray = shape.byReference.size() == 2 && c_.procs[proc].name == "SETARRAYLENGTH" &&
                                stack_[top - 1].kind == Slot::kRef && stack_[top - 1].refSlot >= 0 &&
                                static_cast<std::size_t>(stack_[top - 1].refSlot) < stack_.size() &&
                                IsOpenArray(stack_[static_cast<std::size_t>(stack_[top - 1].refSlot)]);
    for (std::size_t k = 0; k < shape.byReference.size(); ++k) {
      Slot& s = stack_[--top];
      std::string named;
      // Constants become names: a property write's last argument (the value) through
      // PropertyConstant, any other argument through ArgumentConstant by its position.
      if (s.kind == Slot::kValue && s.constant != nullptr)
        named = shape.kind == CallShape::kPropertyWrite && k + 1 == shape.byReference.size()
                    ? PropertyConstant(c_, shape.member, *s.constant)
                    : ArgumentConstant(c_, proc, k, *s.constant);
      // A constructor's object is the class, stored as its type number.
      if (k == 0 && shape.kind == CallShape::kMethod && s.kind == Slot::kValue &&
          s.constant != nullptr && s.constant->bytes.size() == 4) {
        std::uint32_t type = 0;
        std::memcpy(&type, s.constant->bytes.data(), 4);
        if (type < c_.types.size()) classOf_ = TypeName(c_, type);
      }
      // An array built in place, or one built in a slot of its own and copied here.
      if (named.empty() && IsOpenArray(s) && s.kind != Slot::kValue) named = OpenArray(s);
      args.push_back(named.empty() ? ReadSlot(s, "?") : Atom(named));
      // A value is used up by the call. Emptying the slot makes a later read give the fallback
      // name instead of repeating the expression.
      if (s.kind == Slot::kValue) s.kind = Slot::kEmpty;
    }
    // Moved out and cleared here so that a class found for this call never carries over to the
    // next one.
    const std::string classOf = std::move(classOf_);
    classOf_.clear();
    if (sizesOpenArray) return;  // the compiler's own step in building [a, b, c]
    std::string text;
    // A caller-supplied import name wins when one exists for this procedure.
    const std::string name = o_.importNames != nullptr && proc < o_.importNames->size() &&
                                     !(*o_.importNames)[proc].empty()
                                 ? (*o_.importNames)[proc] : PascalProcName(c_, proc);
    switch (shape.kind) {
      case CallShape::kPropertyRead:
        // For example, arguments [O, 3] give "O.M[3]". With no arguments the text is just the
        // member.
        text = args.empty() ? shape.member : Wrapped(args[0], kAtom) + "." + shape.member;
        if (args.size() > 1) {
          text += "[";
          for (std::size_t k = 1; k < args.size(); ++k) text += (k > 1 ? ", " : "") + args[k].text;
          text += "]";
        }
        break;
      case CallShape::kPropertyWrite: {
        // The object, any index, then the value.
        std::string target = Wrapped(args[0], kAtom) + "." + shape.member;
        if (args.size() > 2) {
          target += "[";
          for (std::size_t k = 1; k + 1 < args.size(); ++k) target += (k > 1 ? ", " : "") + args[k].text;
          target += "]";
        }
        Statement(indent, target + " := " + args.back().text);
        return;
      }
      case CallShape::kMethod: {
        std::string self = args.empty() ? name : Wrapped(args[0], kAtom);
        if (shape.member == "CREATE" && !classOf.empty()) self = classOf;
        text = self + "." + shape.member;
        if (args.size() > 1) {
          text += "(";
          for (std::size_t k = 1; k < args.size(); ++k) text += (k > 1 ? ", " : "") + args[k].text;
          text += ")";
        }
        break;
      }
      default:
        text = name;
        if (!args.empty()) {
          text += "(";
          for (std::size_t k = 0; k < args.size(); ++k) text += (k ? ", " : "") + args[k].text;
          text += ")";
        }
    }
    // With no result, the call is a statement.
    if (result == nullptr) return Statement(indent, text);
    // A result passed by reference to a named variable becomes an assignment to that variable.
    if (result->kind == Slot::kRef && result->refSlot < 0) return Assign(indent, result->refName, Atom(text));
    Slot* into = result->kind == Slot::kRef && static_cast<std::size_t>(result->refSlot) < stack_.size()
                     ? &stack_[static_cast<std::size_t>(result->refSlot)] : nullptr;
    // A result slot that refers to nothing usable leaves the call as a statement.
    if (into == nullptr) return Statement(indent, text);
    // The result is stored symbolically in the referenced slot and marked unread. If it is never
    // read, Pop writes it as a statement. Each read is counted under this instruction's index.
    into->kind = Slot::kValue;
    into->value = Atom(text);
    into->unreadCall = true;
    into->constant = nullptr;
    into->call = current_;
    // A call that an earlier pass saw read more than once is assigned once to a new TempN,
    // declared as "TempN: type". Its readers then see the name, and the slot no longer counts
    // reads.
    if (kept_.count(current_)) {
      const std::string name = "Temp" + std::to_string(temps_.size() + 1);
      temps_.push_back(name + ": " + TypeName(c_, into->type));
      Assign(indent, name, into->value);
      into->value = Atom(name);
      into->unreadCall = false;
      into->call = -1;
    }
  }

  // ---- control flow
  static bool IsConditional(const Instruction& i) {
    return i.opcode == kGotoIf || i.opcode == kGotoIfNot || i.opcode == kFlagGoto;
  }
  static bool IsJump(const Instruction& i) {
    return i.opcode == kGoto || i.opcode == kPopGoto || i.opcode == kPop2Goto;
  }
  // Converts the k-th byte target into an instruction index. Try instructions use four targets,
  // and jumps use the first.
  std::int64_t TargetIndex(const Instruction& i, std::size_t k = 0) const {
    return InstructionAt(d_.code, i.targets[k], length_);
  }
  // The condition under which a conditional jump is taken.
  Expr JumpCondition(const Instruction& i) {
    if (i.opcode == kFlagGoto) return flag_;
    const Expr e = Read(i.operands[0]);
    return i.opcode == kGotoIf ? e : Negate(e);
  }

  // The jumps back to each instruction, in order: a loop's head and its back edges.
  void FindBackEdges() {
    for (std::size_t j = 0; j < d_.code.size(); ++j) {
      const Instruction& i = d_.code[j];
      if (!IsJump(i) && !IsConditional(i)) continue;
      const std::int64_t target = TargetIndex(i);
      if (target >= 0 && target <= static_cast<std::int64_t>(j)) backEdges_[target].push_back(static_cast<std::int64_t>(j));
    }
  }
  // The last back edge in [head, to) that comes back to `head`.
  std::int64_t BackEdge(std::int64_t head, std::int64_t to) const {
    const auto edges = backEdges_.find(head);
    if (edges == backEdges_.end()) return -1;
    const auto after = std::lower_bound(edges->second.begin(), edges->second.end(), to);
    return after == edges->second.begin() ? -1 : *std::prev(after);
  }

  // Writes the instructions of [from, to) at the given indent. It matches loops first, then ifs,
  // jumps, returns and try blocks, and steps through everything else. It stops at the first
  // failure.
  void Walk(std::int64_t from, std::int64_t to, int indent) {
    if (indent > kMaxNesting) return Fail("nesting too deep");
    std::int64_t at = from;
    lastAssign_.clear();  // an assignment before this region is no part of it
    while (at < to && failure_.empty()) {
      // The label goes one level out so that it stands apart from the statements.
      if (labels_.count(at)) Emit(indent - 1, LabelName(at) + ":");
      // A back edge to this instruction from inside the region starts a loop. LoopAt returns the
      // index after it.
      if (const std::int64_t back = BackEdge(at, to); back >= 0) {
        at = LoopAt(at, back, indent);
        continue;
      }
      const Instruction& i = d_.code[static_cast<std::size_t>(at)];
      if (IsConditional(i)) {
        at = IfAt(at, to, indent);
      } else if (IsJump(i)) {
        JumpStatement(indent, TargetIndex(i));
        // kPopGoto and kPop2Goto also drop one or two stack slots, as the jump does.
        if (i.opcode != kGoto) Pop(indent, i.opcode == kPopGoto ? 1 : 2);
        ++at;
      } else if (i.opcode == kReturn) {
        // A return that is the last instruction is the procedure's natural end and writes nothing.
        if (at + 1 < static_cast<std::int64_t>(d_.code.size())) Statement(indent, "Exit");
        ++at;
      } else if (i.opcode == kPushExceptionHandler) {
        at = TryAt(at, to, indent);
      } else if (i.opcode == kPopExceptionHandler) {
        ++at;  // the end of a handled part, reached only where the try shape was not matched
      } else {
        // Recorded so that Call can tag its result with the instruction that produced it.
        current_ = at;
        Step(indent, i);
        ++at;
      }
    }
  }

  // Only the innermost loop is checked. A jump to the end of the code is Exit, and any other
  // target becomes a goto and is recorded so that the next pass writes its label.
  void JumpStatement(int indent, std::int64_t target) {
    for (auto loop = loops_.rbegin(); loop != loops_.rend(); ++loop) {
      if (target == loop->breakAt) return Statement(indent, "Break");
      if (target == loop->continueAt) return Statement(indent, "Continue");
      break;  // only the innermost loop can be left by Break or Continue
    }
    if (target == static_cast<std::int64_t>(d_.code.size())) return Statement(indent, "Exit");
    gotos_.insert(target);
    Statement(indent, "goto " + LabelName(target));
  }

  // A forward conditional jump inside the region skips a then part, so the if's condition is the
  // negation of the jump's. When the then part ends with a forward goto to e inside the region
  // that is no break or continue of the current loop, [target, e) is the else part.
  std::int64_t IfAt(std::int64_t at, std::int64_t to, int indent) {
    const Instruction& i = d_.code[static_cast<std::size_t>(at)];
    const std::int64_t target = TargetIndex(i);
    // Marks where the condition's reads begin, so that folding the condition away can take them
    // back.
    const std::size_t readsBefore = readLog_.size();
    const Expr taken = JumpCondition(i);
    const std::vector<std::int64_t> readsByCondition(readLog_.begin() + static_cast<std::ptrdiff_t>(readsBefore),
                                                     readLog_.end());
    // A backward jump, or one beyond the region, becomes "if ... then" followed by one jump
    // statement.
    if (target <= at || target > to) {  // no region of this block: a jump out
      Emit(indent, "if " + taken.text + " then");
      JumpStatement(indent + 1, target);
      return at + 1;
    }
    const Instruction* last = target - 1 > at ? &d_.code[static_cast<std::size_t>(target - 1)] : nullptr;
    std::int64_t elseEnd = -1;
    if (last != nullptr && last->opcode == kGoto) {
      const std::int64_t e = TargetIndex(*last);
      const bool loopExit = !loops_.empty() && (e == loops_.back().breakAt || e == loops_.back().continueAt);
      if (e >= target && e <= to && !loopExit) elseEnd = e;
    }
    // The trailing goto that skips the else part is not itself walked.
    const std::int64_t thenEnd = elseEnd >= 0 ? target - 1 : target;
    const Expr cond = Negate(taken);
    const std::size_t mark = lines_.size();
    // Saved so that a folded if can restore or merge the assignment that preceded it.
    const std::string before = lastAssign_;
    const Expr beforeValue = lastValue_;
    Emit(indent, "if " + cond.text + " then");
    Emit(indent, "begin");
    // Saved so that the else part starts from the stack as it was before the then part.
    const std::vector<Slot> state = stack_;
    Walk(at + 1, thenEnd, indent + 1);
    // elseEnd equal to target means the goto only jumps to the next instruction, which leaves an
    // empty else.
    if (elseEnd < 0 || elseEnd == target) {
      // "X := X and Y" is compiled as "if X then X := X and Y": one assignment again.
      const bool shortCircuit = lines_.size() == mark + 3 && (lastValue_.op == "and" || lastValue_.op == "or") &&
                                lastValue_.left && lastValue_.left->text == lastAssign_ &&
                                cond.text == (lastValue_.op == "and" ? lastAssign_ : "not " + lastAssign_);
      if (shortCircuit) {
        Unread(readsByCondition);
        const std::string target2 = lastAssign_;
        const Expr value = lastValue_;
        lines_.resize(mark);
        // When the line before the if assigned the same target, that line merges too, so "X := A;
        // if X then X := X and B" becomes "X := A and B".
        if (before == target2 && mark > 0) {
          lines_.pop_back();
          Assign(indent, target2, Binary(beforeValue, value.op, *value.right));
        } else {
          Assign(indent, target2, value);
        }
        return elseEnd < 0 ? target : elseEnd;
      }
      // Nothing but temporaries changed: the jump was the short-circuit evaluation of
      // "a and b" or "a or b", now folded into the temporary's expression.
      if (lines_.size() == mark + 2) {
        Unread(readsByCondition);
        lines_.resize(mark);
        lastAssign_ = before, lastValue_ = beforeValue;
        return elseEnd < 0 ? target : elseEnd;
      }
      Emit(indent, "end;");
      return elseEnd < 0 ? target : elseEnd;
    }
    stack_ = state;
    const std::size_t elseMark = lines_.size();
    Walk(target, elseEnd, indent + 1);
    if (SingleIf(elseMark, indent + 1)) {
      // else if: the nested if moves up a level.
      std::vector<std::string> nested(lines_.begin() + static_cast<std::ptrdiff_t>(elseMark), lines_.end());
      lines_.resize(elseMark);
      // The nested if moves up one level: its first line loses its whole indent, and each later
      // line loses two spaces.
      Emit(indent, "end else " + nested[0].substr(2 * (indent + 1)));
      for (std::size_t k = 1; k < nested.size(); ++k) lines_.push_back(nested[k].substr(2));
      return elseEnd;
    }
    std::vector<std::string> body(lines_.begin() + static_cast<std::ptrdiff_t>(elseMark), lines_.end());
    lines_.resize(elseMark);
    Emit(indent, "end else");
    Emit(indent, "begin");
    lines_.insert(lines_.end(), body.begin(), body.end());
    Emit(indent, "end;");
    return elseEnd;
  }

  // A condition folded into "a and b" is no read of its own: its call stays in the expression.
  void Unread(const std::vector<std::int64_t>& calls) {
    for (const std::int64_t call : calls) --reads_[call];
  }

  // Whether the lines from `mark` are one if statement at `indent`.
  bool SingleIf(std::size_t mark, int indent) const {
    if (mark >= lines_.size()) return false;
    const std::string pad(2 * indent, ' ');
    if (!lines_[mark].starts_with(pad + "if ")) return false;
    for (std::size_t k = mark + 1; k < lines_.size(); ++k) {
      const std::string& l = lines_[k];
      if (!l.starts_with(pad)) return false;
      if (l.size() > pad.size() && l[pad.size()] != ' ' && l != pad + "begin" && l != pad + "end;" &&
          !l.starts_with(pad + "end else"))
        return false;
    }
    return true;
  }

  // A conditional back edge is a repeat loop; the jump goes back while its condition holds, so
  // until takes the negation. Otherwise, the first conditional jump to the loop's exit, found
  // before any jump, try or return, ends the while condition.
  std::int64_t LoopAt(std::int64_t head, std::int64_t back, int indent) {
    const Instruction& b = d_.code[static_cast<std::size_t>(back)];
    const std::int64_t exit = back + 1;
    if (IsConditional(b)) {  // repeat ... until
      loops_.push_back({-1, exit});
      Emit(indent, "repeat");
      Walk(head, back, indent + 1);
      loops_.pop_back();
      // The condition is read after the body, so it sees the slots as the body left them.
      Emit(indent, "until " + Negate(JumpCondition(b)).text + ";");
      return exit;
    }
    // while: the first conditional jump to the loop's exit ends the condition's code.
    std::int64_t test = -1;
    for (std::int64_t j = head; j < back && test < 0; ++j) {
      const Instruction& i = d_.code[static_cast<std::size_t>(j)];
      if (IsConditional(i) && TargetIndex(i) == exit) test = j;
      if (IsJump(i) || i.opcode == kPushExceptionHandler || i.opcode == kReturn) break;
    }
    const std::size_t mark = lines_.size();
    // The condition's code is walked at the outer indent. If it wrote any line, it was more than a
    // plain condition.
    if (test >= 0) Walk(head, test, indent);  // the condition: temporaries only, as a rule
    if (test < 0 || lines_.size() != mark) {
      // No plain condition: an endless loop left by Break.
      lines_.resize(mark);
      loops_.push_back({head, exit});
      Emit(indent, "while True do");
      Emit(indent, "begin");
      Walk(head, back, indent + 1);
      Emit(indent, "end;");
      loops_.pop_back();
      return exit;
    }
    const Expr stay = Negate(JumpCondition(d_.code[static_cast<std::size_t>(test)]));
    std::int64_t bodyEnd = back;
    std::string header = "while " + stay.text + " do";
    std::int64_t continueAt = head;
    // for: "v := a" before, "v <= b" as the test, Inc(v) last in the body.
    const Instruction& step = d_.code[static_cast<std::size_t>(std::max<std::int64_t>(back - 1, 0))];
    if (back - 1 > test && (step.opcode == kInc || step.opcode == kDec) && stay.left && stay.right &&
        (stay.op == "<=" || stay.op == ">=")) {
      const std::string v = Target(step.operands[0]);
      const std::string prefix = std::string(2 * indent, ' ') + v + " := ";
      // Needs the loop variable on the test's left, its initial assignment as the last line
      // written, and a step direction that matches the comparison. For example, "I := 1;", the
      // test I <= 10 and Inc(I) give "for I := 1 to 10 do".
      if (stay.left->text == v && !lines_.empty() && lines_.back().starts_with(prefix) &&
          (step.opcode == kInc) == (stay.op == "<=")) {
        std::string init = lines_.back().substr(prefix.size());
        init.pop_back();  // the ";"
        lines_.pop_back();
        header = "for " + v + " := " + init + (step.opcode == kInc ? " to " : " downto ") +
                 stay.right->text + " do";
        bodyEnd = back - 1;
        // The Inc is left out of the body, and a jump to it reads as Continue.
        continueAt = back - 1;
      }
    }
    loops_.push_back({continueAt, exit});
    Emit(indent, header);
    Emit(indent, "begin");
    Walk(test + 1, bodyEnd, indent + 1);
    Emit(indent, "end;");
    loops_.pop_back();
    return exit;
  }

  // try: the protected part ends with ENDTRY, each handler with its own end marker.
  std::int64_t TryAt(std::int64_t at, std::int64_t to, int indent) {
    const Instruction& t = d_.code[static_cast<std::size_t>(at)];
    std::int64_t part[4];
    for (int k = 0; k < 4; ++k)
      part[k] = t.targets[static_cast<std::size_t>(k)] == kNoTarget ? -1 : TargetIndex(t, static_cast<std::size_t>(k));
    const std::int64_t end = part[3];
    std::int64_t firstHandler = end;
    for (int k = 0; k < 3; ++k)
      if (part[k] >= 0) firstHandler = std::min(firstHandler, part[k]);
    auto endsWith = [&](std::int64_t stop, int subcode) {
      if (stop - 1 <= at) return false;
      const Instruction& e = d_.code[static_cast<std::size_t>(stop - 1)];
      return e.opcode == kPopExceptionHandler && e.subcode == subcode;
    };
    if (end <= at || end > to || !endsWith(firstHandler, 0)) {
      Emit(indent, Remark("an exception block the rebuilding does not follow"));
      return at + 1;
    }
    Emit(indent, "try");
    Walk(at + 1, firstHandler - 1, indent + 1);
    // The handlers in the order they lie.
    std::vector<std::pair<std::int64_t, int>> handlers;  // start, kind
    for (int k = 0; k < 3; ++k)
      if (part[k] >= 0) handlers.emplace_back(part[k], k);
    std::sort(handlers.begin(), handlers.end());
    for (std::size_t h = 0; h < handlers.size(); ++h) {
      const std::int64_t start = handlers[h].first;
      const std::int64_t stop = h + 1 < handlers.size() ? handlers[h + 1].first : end;
      const int kind = handlers[h].second;
      // Kind 1 prints as except and ends with subcode 2. Kind 0 ends with subcode 1 and kind 2
      // with subcode 3, and both of these print as finally.
      const int marker = kind == 1 ? 2 : kind == 0 ? 1 : 3;
      Emit(indent, kind == 1 ? "except" : "finally");
      // The end marker is left out when it is present.
      Walk(start, endsWith(stop, marker) ? stop - 1 : stop, indent + 1);
    }
    Emit(indent, "end;");
    return end;
  }

  // Only the first failure is kept. Walk stops as soon as one is set.
  void Fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
  }

  const Container& c_;
  std::uint32_t proc_;
  Signature sig_;
  const DecodedProc& d_;
  const StackFacts& f_;
  std::size_t length_;
  const PascalOptions& o_;
  const std::set<std::int64_t>& labels_;
  const std::set<std::int64_t>& kept_;
  // Reads of each call result, keyed by the call's instruction index.
  std::map<std::int64_t, int> reads_;
  std::map<std::uint32_t, std::vector<std::uint32_t>> importTypes_;
  std::vector<std::int64_t> readLog_;  // every read of a call's result, in order
  std::vector<std::string> temps_;
  // The instruction being stepped, which Call tags its result with.
  std::int64_t current_ = -1;
  std::vector<std::string> paramNames_;
  std::vector<Slot> stack_;
  std::vector<Loop> loops_;
  std::map<std::int64_t, std::vector<std::int64_t>> backEdges_;
  std::vector<std::string> lines_;
  // Targets of the gotos written in this pass. They become the next pass's labels_.
  std::set<std::int64_t> gotos_;
  Expr flag_;
  // The target of the last line when that line is an assignment, and empty otherwise.
  std::string lastAssign_;
  Expr lastValue_;
  // A constructor's class found while reading arguments. It is valid only within one Call.
  std::string classOf_;
  std::string failure_;
};

}  // namespace

// Decodes the bytecode and checks the declaration and the stack analysis. It then rebuilds the
// body in up to three passes, folds case chains, and declares locals, temporaries and labels.
RebuiltProc RebuildProc(const Container& c, std::uint32_t proc, const PascalOptions& options) {
  RebuiltProc r;
  const ProcRecord& p = c.procs[proc];
  const std::string_view code = c.Code(p);
  const DecodedProc d = DecodeProc(c, code);
  // Any early return leaves rebuilt false, with reason saying why.
  if (!d.complete) return r.reason = "the bytecode cannot be decoded: " + d.reason, r;
  if (!ReadSignature(p.decl).known) return r.reason = "the declaration is not readable", r;
  const StackFacts f = AnalyseStack(d, code.size());
  if (!f.sound) return r.reason = f.reason, r;
  // A run learns which jumps need labels and which results need a variable; the next run
  // writes them. Labels and variables only add to what the first run saw, so three runs do.
  RunFacts known;
  std::vector<std::string> temps;
  // Stops once a pass learns nothing beyond what it was given.
  for (int run = 0; run < 3; ++run) {
    Rebuilder b(c, proc, d, f, code.size(), options, known);
    r.body.clear();
    if (!b.Run(r.body, r.reason)) return r;
    temps = b.Temps();
    r.importTypes = b.ImportTypes();
    RunFacts learned = b.Learned();
    // Calls already given a TempN no longer count reads in that pass. Merging keeps them in kept,
    // where they would otherwise drop out and make the passes disagree.
    learned.kept.insert(known.kept.begin(), known.kept.end());
    if (learned.labels == known.labels && learned.kept == known.kept) break;
    known = std::move(learned);
  }
  FoldCaseChains(r.body);
  // Named Local1, Local2 and so on, as NameOf writes them.
  for (std::uint32_t k = 0; k < f.locals; ++k)
    r.locals.push_back("Local" + std::to_string(k + 1) + ": " + TypeName(c, f.localTypes[k]));
  r.locals.insert(r.locals.end(), temps.begin(), temps.end());
  // The labels are declared with the same offset text that LabelName writes for each goto.
  const std::set<std::int64_t>& labels = known.labels;
  for (const std::int64_t l : labels)
    r.labels.push_back(LabelText(l < static_cast<std::int64_t>(d.code.size())
                                     ? d.code[static_cast<std::size_t>(l)].offset
                                     : static_cast<std::int64_t>(code.size())));
  r.rebuilt = true;
  return r;
}

}  // namespace tavrix::disasm
