// The compiler turns "case S of A: ...; B: ... end" into a chain of "if A = S then ... else if
// B = S then ...", each label compared with the selector. This folds such chains back.
#pragma once
#include <string>
#include <vector>

namespace tavrix::disasm {

// Rewrites, in the statement lines of a procedure, every chain of two or more branches that
// compare a constant on the left with one and the same selector on the right (the order only
// a case statement gives) into a case statement.
void FoldCaseChains(std::vector<std::string>& lines);

}  // namespace tavrix::disasm
