// Pascal expressions as text with their precedence, so that folding the stack operations puts
// parentheses only where Pascal needs them.
#pragma once
#include <memory>
#include <string>

namespace tavrix::disasm {

// Pascal's levels, tightest first.
enum Precedence { kAtom = 0, kUnary = 1, kMultiplying = 2, kAdding = 3, kRelational = 4 };

struct Expr {
  std::string text;
  int prec = kAtom;
  // Kept so that a negated condition reads "a <> b" or "x" rather than "not (a = b)".
  std::shared_ptr<const Expr> left, right;
  std::string op;  // relational operator, or "not" for a negation (left holds the operand)
};

Expr Atom(std::string text);
Expr Binary(const Expr& l, const std::string& op, const Expr& r);
Expr Unary(const std::string& op, const Expr& e);  // "not" or "-"
Expr Negate(const Expr& e);                          // the logical opposite
std::string Wrapped(const Expr& e, int prec);        // parenthesised when looser than prec

// The Pascal operator of a calculate subcode ("+", "div", ...); `real` picks "/" over "div".
const char* CalcOperator(unsigned subcode, bool real);
// The relational operator of a compare subcode.
const char* CompareOperator(unsigned subcode);

// A comment on a line of its own: "{ text }", or "// text" when the text holds a "}" that
// would end the braces early.
std::string Remark(const std::string& text);

}  // namespace tavrix::disasm
