// Decompiling a compiled [Code] container of about a megabyte, far larger than real scripts
// (theirs are a few kilobytes): the listing, the rebuilt source, and the source with each
// procedure's listing beneath it, as the [Code] view asks for it. Goal: under a second.
//   bench_decompile [kilobytes]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "tests/support/ifps_head.h"
#include "disasm/decompile.h"
#include "ifpsasm/assembler.h"

namespace {

using tavrix::test::kIfpsHead;

// The shapes a script is made of: a call with literals, if/else, case, a while loop left by
// Break, a for loop and a try block; `n` tells the pieces' labels and texts apart.
std::string Body(int n) {
  const std::string k = std::to_string(n);
  std::string body = R"(  PUSHTYPE T0
  PUSHTYPE T0
  PUSHTYPE T0
  ASSIGN Var3, T0(4)
  PUSHTYPE T0
  ASSIGN Var4, T0(1)
  PUSHTYPE T2
  ASSIGN Var5, T2('Procedure )" + k + R"( asks: go on?')
  PUSHVAR Var2
  CALL MSGBOX
  POP
  POP
  POP
  POP
  ASSIGN Var1, Var2
  POP
  PUSHTYPE T1
  CMPGT Var2, G0, T0(3)
  SETFLAGNOT Var2
  POP
  JUMPFLAG L_else
  ASSIGN G1, T0(1)
  JUMP L_case
L_else:
  ASSIGN G1, T0(2)
L_case:
  PUSHTYPE T0
  ASSIGN Var2, G0
  PUSHTYPE T1
  CMPEQ Var3, T0(1), Var2
  JUMPIFNOT Var3, L_two
  ASSIGN G1, T0(10)
  JUMP L_caseEnd
L_two:
  CMPEQ Var3, T0(2), Var2
  JUMPIFNOT Var3, L_other
  ASSIGN G1, T0(20)
  JUMP L_caseEnd
L_other:
  ASSIGN G1, T0(0)
L_caseEnd:
  POP
  POP
  PUSHTYPE T1
L_head:
  CMPLT Var2, G0, T0(10)
  JUMPIFNOT Var2, L_exit
  INC G0
  PUSHTYPE T1
  CMPEQ Var3, G0, G1
  SETFLAGNOT Var3
  POP
  JUMPFLAG L_next
  JUMP L_exit
L_next:
  JUMP L_head
L_exit:
  POP
  ASSIGN G0, T0(1)
  PUSHTYPE T1
L_forHead:
  CMPLE Var2, G0, G1
  JUMPIFNOT Var2, L_forExit
  ADD G2, G0
  INC G0
  JUMP L_forHead
L_forExit:
  POP
  TRY -, L_except, -, L_end
  PUSHTYPE T2
  ASSIGN Var2, T2('inside )" + k + R"(')
  CALL LOG
  POP
  ENDTRY
L_except:
  ASSIGN G4, T1(0)
  RET
  ENDEXCEPT
L_end:
  CMPEQ Result, Var1, Param1
  POP
)";
  // Each piece's labels are its own.
  for (std::size_t at = body.find("L_"); at != std::string::npos; at = body.find("L_", at + 2)) {
    std::size_t end = at + 2;
    while (end < body.size() && std::isalnum(static_cast<unsigned char>(body[end]))) ++end;
    body.insert(end, "_" + k);
  }
  return body;
}

std::string Procedure(int n) { return "proc P" + std::to_string(n) + " 1 @0\n" + Body(n) + "  RET\nend\n"; }

// One procedure made of `pieces` pieces: the longest stretch of code the rebuilding follows.
std::string LongProcedure(int pieces) {
  std::string text = "proc LONG 1 @0\n";
  for (int n = 0; n < pieces; ++n) text += Body(n);
  return text + "  RET\nend\n";
}

using tavrix::bench::Clock;
using tavrix::bench::Seconds;

// The smallest container of `make(count)` for doubling counts that reaches `wanted` bytes.
template <typename Make>
std::string Container(std::size_t wanted, Make make, const char* what) {
  std::string container, error;
  for (int count = 16;; count *= 2) {
    if (!tavrix::ifpsasm::Assemble(std::string(kIfpsHead) + make(count), container, error)) {
      std::fprintf(stderr, "cannot assemble: %s\n", error.c_str());
      std::exit(1);
    }
    if (container.size() >= wanted) {
      std::printf("%s: %zu bytes, %d pieces\n", what, container.size(), count);
      return container;
    }
  }
}

void Time(const std::string& container) {
  using Mode = tavrix::disasm::DecompileMode;
  const struct {
    const char* name;
    Mode mode;
  } modes[] = {{"listing", Mode::kListing}, {"source", Mode::kPascal}, {"source with listing", Mode::kPascalWithListing}};
  for (const auto& m : modes) {
    double best = 1e9;
    std::size_t size = 0;
    bool complete = false;
    for (int round = 0; round < 3; ++round) {
      const auto start = Clock::now();
      const std::string text = tavrix::disasm::Decompile(container, complete, m.mode);
      best = std::min(best, Seconds(start));
      size = text.size();
    }
    std::printf("  %-20s %.3f s  (%zu bytes of text%s)\n", m.name, best, size, complete ? "" : ", incomplete");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t wanted = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024) * 1024;
  Time(Container(wanted, [](int count) {
    std::string text;
    for (int n = 0; n < count; ++n) text += Procedure(n);
    return text;
  }, "many procedures"));
  Time(Container(wanted, LongProcedure, "one long procedure"));
  return 0;
}
