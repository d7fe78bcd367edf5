// Building expression texts with the fewest parentheses Pascal allows.
#include "disasm/pascal_expr.h"

#include <utility>

namespace tavrix::disasm {

namespace {

// Anything not listed, including "in", "is" and "?", is treated as relational.
int LevelOf(const std::string& op) {
  if (op == "*" || op == "/" || op == "div" || op == "mod" || op == "and" || op == "shl" ||
      op == "shr" || op == "as")
    return kMultiplying;
  if (op == "+" || op == "-" || op == "or" || op == "xor") return kAdding;
  return kRelational;
}

const char* Opposite(const std::string& op) {
  if (op == "=") return "<>";
  if (op == "<>") return "=";
  if (op == "<") return ">=";
  if (op == ">=") return "<";
  if (op == ">") return "<=";
  if (op == "<=") return ">";
  return nullptr;
}

}  // namespace

Expr Atom(std::string text) {
  Expr e;
  e.text = std::move(text);
  return e;
}

// A numerically greater level means a looser operator, so only looser operands get parentheses.
std::string Wrapped(const Expr& e, int prec) {
  return e.prec > prec ? "(" + e.text + ")" : e.text;
}

Expr Binary(const Expr& l, const std::string& op, const Expr& r) {
  Expr e;
  e.prec = LevelOf(op);
  // Left-associative: the right operand needs parentheses at its own level too.
  e.text = Wrapped(l, e.prec) + " " + op + " " + Wrapped(r, e.prec - 1);
  e.left = std::make_shared<Expr>(l);
  e.right = std::make_shared<Expr>(r);
  e.op = op;
  return e;
}

Expr Unary(const std::string& op, const Expr& inner) {
  Expr e;
  e.prec = kUnary;
  // "not" is followed by a space and "-" is not, giving "not x" and "-x". Any binary operand is
  // wrapped because every binary level is looser than kUnary.
  e.text = op + (op == "not" ? " " : "") + Wrapped(inner, kUnary);
  if (op == "not") {
    e.left = std::make_shared<Expr>(inner);
    e.op = op;
  }
  return e;
}

// The cases, in order: a "not" is removed, a relational operator is flipped ("a = b" becomes "a <>
// b"), True and False swap, and anything else gets "not". "in" and "is" have no opposite, so they
// read "not (x in s)".
Expr Negate(const Expr& e) {
  if (e.op == "not" && e.left) return *e.left;
  if (e.left && e.right)
    if (const char* opposite = Opposite(e.op)) return Binary(*e.left, opposite, *e.right);
  if (e.text == "True") return Atom("False");
  if (e.text == "False") return Atom("True");
  return Unary("not", e);
}

const char* CalcOperator(unsigned subcode, bool real) {
  static const char* const kOps[] = {"+", "-", "*", "div", "mod", "shl", "shr", "and", "or",
                                     "xor", "as"};
  // Subcode 3 is "div" for integers and "/" for reals. Subcodes 11 and above give "?".
  if (subcode == 3 && real) return "/";
  return subcode < 11 ? kOps[subcode] : "?";
}

const char* CompareOperator(unsigned subcode) {
  static const char* const kOps[] = {">=", "<=", ">", "<", "<>", "=", "in", "is"};
  return subcode < 8 ? kOps[subcode] : "?";
}

// Line breaks are turned into spaces in both forms, because a "//" comment ends at the line's end
// and the remark must stay on one line.
std::string Remark(const std::string& text) {
  std::string line = text;
  for (char& ch : line)
    if (ch == '\n' || ch == '\r') ch = ' ';  // a line comment ends at the line's end
  if (line.find('}') == std::string::npos) return "{ " + line + " }";
  return "// " + line;
}

}  // namespace tavrix::disasm
