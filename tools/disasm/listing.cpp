// The listing: a summary, the type, variable, import and procedure tables, then each script
// procedure's instructions, one a line, with jump destinations as labels.
#include "disasm/listing.h"

#include <algorithm>
#include <vector>

#include "disasm/import_decl.h"
#include "disasm/instruction.h"
#include "disasm/mnemonics.h"
#include "disasm/names.h"
#include "disasm/proc_code.h"

namespace tavrix::disasm {

namespace {

// Eight uppercase hex digits, e.g. 0x1A gives "0000001A". A value beyond 32 bits gets its high
// part printed in front the same way. A negative value is read as unsigned, so the int64 minimum
// prints as "8000000000000000".
std::string Hex8(std::int64_t v) {
  static const char digits[] = "0123456789ABCDEF";
  auto u = static_cast<std::uint64_t>(v);
  std::string out;
  if (u > 0xFFFFFFFFu) {  // only a damaged jump points this far
    out = Hex8(static_cast<std::int64_t>(u >> 32));
    u &= 0xFFFFFFFFu;
  }
  char buf[8];
  for (int i = 7; i >= 0; --i, u >>= 4) buf[i] = digits[u & 15];
  return out.append(buf, 8);
}

std::string Label(std::int64_t offset) { return "L_" + Hex8(offset); }

// Each attribute becomes " [Name]" or " [Name(f1, f2)]". The opening and closing parentheses are
// added only around a non-empty field list.
std::string Attributes(const Container& c, const std::vector<Attribute>& list) {
  std::string out;
  for (const Attribute& a : list) {
    out += " [" + Printable(a.name);
    for (std::size_t i = 0; i < a.fields.size(); ++i)
      out += (i ? ", " : "(") + ValueText(c, a.fields[i]) + (i + 1 == a.fields.size() ? ")" : "");
    out += "]";
  }
  return out;
}

// Writes one decoded procedure. The constructor collects every jump destination that lands on an
// instruction start or on the procedure's end. These are kept sorted so labels and operands can be
// looked up by binary search.
class ProcWriter {
 public:
  ProcWriter(const Container& c, std::uint32_t proc, const DecodedProc& d, std::size_t length)
      : c_(c), sig_(ReadSignature(c.procs[proc].decl)), d_(d), length_(length) {
    // Destinations inside an instruction or outside the procedure get no label; Target prints them
    // as raw offsets instead.
    for (const Instruction& i : d.code)
      for (const std::int64_t t : i.targets)
        if (t != kNoTarget && IsStart(t)) labels_.push_back(t);
    std::sort(labels_.begin(), labels_.end());
  }

  void Write(std::string& out) {
    for (const Instruction& i : d_.code) {
      if (IsLabel(i.offset)) out += Label(i.offset) + ":\n";
      std::string line = "  " + Hex8(i.offset) + "  " + MnemonicName(i.opcode, i.subcode);
      const std::string ops = Operands(i);
      // Operands start at column 26. When the offset and mnemonic already reach past it, a single
      // space separates them.
      if (!ops.empty()) line += std::string(line.size() < 26 ? 26 - line.size() : 1, ' ') + ops;
      out += line + "\n";
    }
    // A procedure that stopped decoding ends with the offset and reason of the failure. A complete
    // one ends with a label only when some jump targets its end.
    if (!d_.complete)
      out += "  " + Hex8(d_.stoppedAt) + "  ; cannot decode: " + d_.reason + "\n";
    else if (IsLabel(static_cast<std::int64_t>(length_)))
      out += Label(static_cast<std::int64_t>(length_)) + ":\n";
  }

 private:
  // Instructions come in offset order; the end of the procedure is a valid destination too.
  bool IsStart(std::int64_t t) const {
    if (t == static_cast<std::int64_t>(length_)) return true;
    // The lower_bound search depends on the code vector being in offset order.
    const auto it =
        std::lower_bound(d_.code.begin(), d_.code.end(), t,
                         [](const Instruction& i, std::int64_t v) { return i.offset < v; });
    return it != d_.code.end() && it->offset == t;
  }
  bool IsLabel(std::int64_t t) const {
    return std::binary_search(labels_.begin(), labels_.end(), t);
  }

  std::string Target(std::int64_t t) const {
    if (IsLabel(t)) return Label(t);
    // The int64 minimum stored for a jump just before the start counts as negative here and is
    // reported as outside.
    if (t < 0 || t > static_cast<std::int64_t>(length_))
      return "0x" + Hex8(t) + " (outside the procedure)";
    return "0x" + Hex8(t) + " (not an instruction start)";
  }

  std::string Var(const Operand& op) const {
    switch (op.kind) {
      case Operand::kConstant: return ValueText(c_, op.constant);
      case Operand::kConstIndexed:
        return VarName(c_, sig_, op.var) + "[" + std::to_string(op.index) + "]";
      case Operand::kVarIndexed:
        return VarName(c_, sig_, op.var) + "[" + VarName(c_, sig_, op.indexVar) + "]";
      default: return VarName(c_, sig_, op.var);
    }
  }

  // Calls, type pushes and stack types show names from the container instead of operands. A
  // handler lists only its present parts, each with its role. Every other instruction lists its
  // operands, then its destinations, comma-separated.
  std::string Operands(const Instruction& i) const {
    std::string out;
    auto add = [&](const std::string& s) { out += (out.empty() ? "" : ", ") + s; };
    switch (i.opcode) {
      case kCall: return ProcName(c_, i.number);
      case kPushType: return TypeName(c_, i.number);
      case kSetStackType:
        return TypeName(c_, i.number) + ", Stack[" + std::to_string(i.number2) + "]";
      case kPushExceptionHandler: {
        static const char* parts[] = {"finally ", "except ", "finally2 ", "end "};
        for (std::size_t k = 0; k < i.targets.size() && k < 4; ++k)
          if (i.targets[k] != kNoTarget) add(parts[k] + Target(i.targets[k]));
        return out;
      }
      default: break;
    }
    for (const Operand& op : i.operands) add(Var(op));
    for (const std::int64_t t : i.targets) add(Target(t));
    return out;
  }

  const Container& c_;
  Signature sig_;
  const DecodedProc& d_;
  std::size_t length_;
  std::vector<std::int64_t> labels_;  // sorted
};

}  // namespace

// The setup program calls these by name, so they are where reading a script starts.
bool IsEventFunction(const std::string& name) {
  // The comparison is exact, so only a name stored in these capitals counts as an event function.
  static const char* const kEvents[] = {
      "INITIALIZESETUP", "INITIALIZEWIZARD", "DEINITIALIZESETUP", "CURSTEPCHANGED",
      "CURINSTALLPROGRESSCHANGED", "NEXTBUTTONCLICK", "BACKBUTTONCLICK", "CANCELBUTTONCLICK",
      "SHOULDSKIPPAGE", "CURPAGECHANGED", "CHECKPASSWORD", "NEEDRESTART", "UPDATEREADYMEMO",
      "REGISTERPREVIOUSDATA", "CHECKSERIAL", "GETCUSTOMSETUPEXITCODE", "PREPARETOINSTALL",
      "REGISTEREXTRACLOSEAPPLICATIONSRESOURCES", "INITIALIZEUNINSTALL",
      "INITIALIZEUNINSTALLPROGRESSFORM", "DEINITIALIZEUNINSTALL", "CURUNINSTALLSTEPCHANGED",
      "UNINSTALLNEEDRESTART"};
  for (const char* e : kEvents)
    if (name == e) return true;
  return false;
}

// A summary line, then types as T<n>, globals as G<n>, imports, then script procedures. Imports
// and procedures share the P<n> numbering, so a number means the same procedure in both tables and
// in calls.
void WriteTables(const Container& c, std::string& out) {
  out += "; Compiled [Code] section: IFPS container build " + std::to_string(c.build) + ", " +
         std::to_string(c.types.size()) + " types, " + std::to_string(c.procs.size()) +
         " procedures, " + std::to_string(c.vars.size()) + " global variables\n";
  out += "; main procedure: " +
         (c.mainProc == kNone ? std::string("none") : ProcName(c, c.mainProc)) + "\n\n[Types]\n";
  for (std::uint32_t t = 0; t < c.types.size(); ++t) {
    const TypeRecord& r = c.types[t];
    out += "T" + std::to_string(t) + " = " + TypeDescription(c, t);
    if (!r.exportName.empty()) out += " ; exported as " + Printable(r.exportName);
    out += Attributes(c, r.attributes) + "\n";
  }
  out += "\n[Variables]\n";
  for (std::uint32_t v = 0; v < c.vars.size(); ++v) {
    const VarRecord& r = c.vars[v];
    out += "G" + std::to_string(v) + ": " + TypeName(c, r.type);
    if (r.exported) out += " ; exported as " + Printable(r.exportName);
    out += "\n";
  }
  out += "\n[Imports]\n";
  for (std::uint32_t p = 0; p < c.procs.size(); ++p)
    if (c.procs[p].imported)
      out += "P" + std::to_string(p) + " " + ImportDeclaration(c, p) +
             Attributes(c, c.procs[p].attributes) + "\n";
  out += "\n[Procedures]\n";
  for (std::uint32_t p = 0; p < c.procs.size(); ++p)
    if (!c.procs[p].imported)
      out += "P" + std::to_string(p) + " " + ScriptDeclaration(c, p) +
             Attributes(c, c.procs[p].attributes) + (p == c.mainProc ? " ; main" : "") +
             (IsEventFunction(c.procs[p].name) ? " ; event function" : "") + "\n";
}

// Header comment, the procedure's name as a label, then its instructions. Whatever decoded is
// written even on failure. The reason then names the procedure and the offset where decoding
// stopped.
bool WriteProcListing(const Container& c, std::uint32_t p, std::string& out, std::string& reason) {
  const ProcRecord& r = c.procs[p];
  const std::string_view code = c.Code(r);
  const DecodedProc d = DecodeProc(c, code);
  out += "; P" + std::to_string(p) + " " + ScriptDeclaration(c, p) + "\n; " +
         std::to_string(code.size()) + " bytes of bytecode at 0x" + Hex8(r.codeOffset) + "\n" +
         ProcName(c, p) + ":\n";
  ProcWriter(c, p, d, code.size()).Write(out);
  if (d.complete) return true;
  reason = "procedure " + ProcName(c, p) + " at 0x" + Hex8(d.stoppedAt) + ": " + d.reason;
  return false;
}

bool WriteListing(const Container& c, std::string& out, std::string& reason) {
  WriteTables(c, out);
  bool ok = true;
  // Imports have no bytecode and are skipped.
  for (std::uint32_t p = 0; p < c.procs.size(); ++p) {
    if (c.procs[p].imported) continue;
    out += "\n";
    std::string why;
    // Listing continues past a failed procedure so every other one is still shown. The `&& ok`
    // keeps the reason of the first failure only.
    if (!WriteProcListing(c, p, out, why) && ok) ok = false, reason = why;
  }
  return ok;
}

}  // namespace tavrix::disasm
