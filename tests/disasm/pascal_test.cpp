// The rebuilt Pascal source: each expression form and control structure, assembled in the
// shapes the script compiler gives them, and the fallback to the listing on hostile code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "ifps_head.h"
#include "viewer/string_literals.h"

namespace {

using tavrix::disasm::Decompile;
using tavrix::disasm::DecompileMode;
using tavrix::test::AssembleOrFail;
using tavrix::test::DemoDescription;

using tavrix::test::kIfpsHead;

std::string Source(const std::string& body) { return tavrix::test::CompleteSource(std::string(kIfpsHead) + body); }

struct SourceCase {
  const char* name;
  const char* code;                    // procedures after the shared types and globals
  std::vector<const char*> expected;   // in this order in the source
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class Rebuilt : public ::testing::TestWithParam<SourceCase> {};

TEST_P(Rebuilt, ReadsAsTheScriptWasWritten) {
  const std::string text = Source(GetParam().code);
  std::size_t at = 0;
  for (const char* line : GetParam().expected) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after " << at << ": " << line << "\n" << text;
    at = found + std::string(line).size();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pascal, Rebuilt,
    ::testing::Values(
        SourceCase{"PrecedenceNeedsNoParentheses", R"(proc F -1
  PUSHTYPE T0
  ASSIGN Var1, G2
  MUL Var1, G3
  ASSIGN G0, G1
  ADD G0, Var1
  POP
  RET
end
)", {"procedure F();\nbegin\n  G0 := G1 + G2 * G3;\nend;"}},
        // Texts as the compiler takes them: quotes doubled, control characters as codes, and
        // nothing the listing's brackets need.
        SourceCase{"TextsAsPascalLiterals", "proc F -1\n  PUSHTYPE T2\n  ASSIGN Var1, T2('it''s [x'']\tdone')\n"
                                            "  CALL LOG\n  POP\n  RET\nend\n",
                   {"  LOG('it''s [x'']'#9'done');\n"}},
        SourceCase{"PrecedenceNeedsParentheses", R"(proc F -1
  PUSHTYPE T0
  ASSIGN Var1, G1
  ADD Var1, G2
  ASSIGN G0, Var1
  MUL G0, G3
  POP
  RET
end
)", {"  G0 := (G1 + G2) * G3;\n"}},
        SourceCase{"FunctionWithLocalsAndCall", R"(proc F 1 @0
  PUSHTYPE T0
  PUSHTYPE T0
  PUSHTYPE T0
  ASSIGN Var3, T0(4)
  PUSHTYPE T0
  ASSIGN Var4, T0(1)
  PUSHTYPE T2
  ASSIGN Var5, T2('Go?')
  PUSHVAR Var2
  CALL MSGBOX
  POP
  POP
  POP
  POP
  ASSIGN Var1, Var2
  POP
  CMPEQ Result, Var1, Param1
  RET
end
)", {"function F(Param1: Integer): BOOLEAN;\nvar\n  Local1: Integer;\nbegin\n",
     "  Local1 := MSGBOX('Go?', mbConfirmation, MB_YESNO);\n", "  Result := Local1 = Param1;\n"}},
        SourceCase{"IfElse", R"(proc F -1
  PUSHTYPE T1
  CMPGT Var1, G0, T0(3)
  SETFLAGNOT Var1
  POP
  JUMPFLAG L_else
  ASSIGN G1, T0(1)
  JUMP L_end
L_else:
  ASSIGN G1, T0(2)
L_end:
  RET
end
)", {"  if G0 > 3 then\n  begin\n    G1 := 1;\n  end else\n  begin\n    G1 := 2;\n  end;\n"}},
        SourceCase{"ElseIfChain", R"(proc F -1
  PUSHTYPE T1
  CMPEQ Var1, G0, T0(1)
  JUMPIFNOT Var1, L_two
  ASSIGN G1, T0(10)
  JUMP L_end
L_two:
  CMPEQ Var1, G0, T0(2)
  JUMPIFNOT Var1, L_end
  ASSIGN G1, T0(20)
L_end:
  POP
  RET
end
)", {"  if G0 = 1 then\n  begin\n    G1 := 10;\n  end else if G0 = 2 then\n  begin\n"
     "    G1 := 20;\n  end;\n"}},
        SourceCase{"CaseOf", R"(proc F -1
  PUSHTYPE T0
  ASSIGN Var1, G0
  PUSHTYPE T1
  CMPEQ Var2, T0(1), Var1
  JUMPIFNOT Var2, L_two
  ASSIGN G1, T0(10)
  JUMP L_end
L_two:
  CMPEQ Var2, T0(2), Var1
  JUMPIFNOT Var2, L_else
  ASSIGN G1, T0(20)
  JUMP L_end
L_else:
  ASSIGN G1, T0(0)
L_end:
  POP
  POP
  RET
end
)", {"  case G0 of\n    1:\n      begin\n        G1 := 10;\n      end;\n    2:\n      begin\n"
     "        G1 := 20;\n      end;\n    else\n      begin\n        G1 := 0;\n      end;\n  end;\n"}},
        SourceCase{"WhileWithBreak", R"(proc F -1
  PUSHTYPE T1
L_head:
  CMPLT Var1, G0, T0(10)
  JUMPIFNOT Var1, L_exit
  INC G0
  PUSHTYPE T1
  CMPEQ Var2, G0, G1
  SETFLAGNOT Var2
  POP
  JUMPFLAG L_next
  JUMP L_exit
L_next:
  JUMP L_head
L_exit:
  POP
  RET
end
)", {"  while G0 < 10 do\n  begin\n    Inc(G0);\n    if G0 = G1 then\n    begin\n"
     "      Break;\n    end;\n  end;\n"}},
        SourceCase{"RepeatUntil", R"(proc F -1
  PUSHTYPE T1
L_head:
  DEC G0
  CMPLE Var1, G0, T0(0)
  JUMPIFNOT Var1, L_head
  POP
  RET
end
)", {"  repeat\n    Dec(G0);\n  until G0 <= 0;\n"}},
        SourceCase{"ForTo", R"(proc F -1
  ASSIGN G0, T0(1)
  PUSHTYPE T1
L_head:
  CMPLE Var1, G0, G1
  JUMPIFNOT Var1, L_exit
  ADD G2, G0
  INC G0
  JUMP L_head
L_exit:
  POP
  RET
end
)", {"  for G0 := 1 to G1 do\n  begin\n    G2 := G2 + G0;\n  end;\n"}},
        SourceCase{"TryExceptAndExit", R"(proc F -1
  TRY -, L_except, -, L_end
  PUSHTYPE T2
  ASSIGN Var1, T2('inside')
  CALL LOG
  POP
  ENDTRY
L_except:
  ASSIGN G4, T1(0)
  RET
  ENDEXCEPT
L_end:
  ASSIGN G4, T1(1)
  RET
end
)", {"  try\n    LOG('inside');\n  except\n    G4 := False;\n    Exit;\n  end;\n",
     "  G4 := True;\nend;"}},
        SourceCase{"ShortCircuitAnd", R"(proc F -1
  ASSIGN G4, T1(1)
  JUMPIFNOT G4, L_end
  PUSHTYPE T1
  CMPGT Var1, G0, T0(0)
  AND G4, Var1
  POP
L_end:
  RET
end
)", {"  G4 := True and (G0 > 0);\n"}},
        // "if FileExists(...) and (...) then": the call's result is read by the jump and by
        // the "and", and still the call is written once, in the condition.
        SourceCase{"ShortCircuitAndOnACallResult", R"(import FILEEXISTS bits 1 0
proc F -1
  PUSHTYPE T1
  PUSHTYPE T2
  ASSIGN Var2, T2('a.txt')
  PUSHVAR Var1
  CALL FILEEXISTS
  POP
  POP
  JUMPIFNOT Var1, L_join
  PUSHTYPE T1
  CMPGT Var2, G0, T0(0)
  AND Var1, Var2
  POP
L_join:
  SETFLAGNOT Var1
  POP
  JUMPFLAG L_end
  PUSHTYPE T2
  ASSIGN Var1, T2('yes')
  CALL LOG
  POP
L_end:
  RET
end
)", {"begin\n  if FILEEXISTS('a.txt') and (G0 > 0) then\n  begin\n    LOG('yes');\n  end;\nend;"}},
        // An open array whose elements are calls is built in a slot of its own and then
        // copied into the argument's slot.
        SourceCase{"OpenArrayBuiltApartAndCopied", R"(type array 2 export !OPENARRAYOFUNICODESTRING
import SETARRAYLENGTH bits 0
import FMTMESSAGE bits 1 0 0
import INTTOSTR bits 1 0
proc F -1
  PUSHTYPE T2
  PUSHTYPE T3
  PUSHTYPE T3
  PUSHTYPE T0
  ASSIGN Var4, T0(2)
  PUSHVAR Var3
  CALL SETARRAYLENGTH
  POP
  POP
  PUSHTYPE T2
  PUSHTYPE T0
  ASSIGN Var5, G0
  PUSHVAR Var4
  CALL INTTOSTR
  POP
  POP
  ASSIGN Var3[0], Var4
  POP
  ASSIGN Var3[1], T2('b')
  ASSIGN Var2, Var3
  POP
  PUSHTYPE T2
  ASSIGN Var3, T2('%1 %2')
  PUSHVAR Var1
  CALL FMTMESSAGE
  POP
  POP
  POP
  CALL LOG
  POP
  RET
end
)", {"  LOG(FMTMESSAGE('%1 %2', [INTTOSTR(G0), 'b']));\n"}},
        // The late-bound calls' array of Variant is stored without a name.
        SourceCase{"VariantArrayLiteral", R"(type Variant
type array 3
import SETARRAYLENGTH bits 0
import SHOW bits 0 0
proc F -1
  PUSHTYPE T4
  PUSHTYPE T4
  PUSHTYPE T0
  ASSIGN Var3, T0(2)
  PUSHVAR Var2
  CALL SETARRAYLENGTH
  POP
  POP
  ASSIGN Var2[0], G0
  ASSIGN Var2[1], T2('')
  ASSIGN Var1, Var2
  POP
  CALL SHOW
  POP
  RET
end
)", {"begin\n  SHOW([G0, '']);\nend;"}},
        SourceCase{"GotoWhereNoShapeFits", R"(proc F -1
  JUMP L_inside
L_top:
  INC G0
L_inside:
  DEC G1
  JUMPIF G4, L_top
  RET
end
)", {"label\n  L_0000000B;\n", "  goto L_0000000B;\n  repeat\n", "  L_0000000B:\n    Dec(G1);\n  until not G4;\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Hostile procedures fall back to their listing with the reason; the others still rebuild.
struct HostileCase {
  const char* name;
  const char* code;
  const char* reason;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, FallsBackToTheListingForThatProcedureAlone) {
  const std::string text = Source(std::string(GetParam().code) + R"(proc GOOD -1
  INC G0
  RET
end
)");
  EXPECT_NE(text.find(std::string("{ not rebuilt: ") + GetParam().reason), std::string::npos) << text;
  EXPECT_NE(text.find("//   00000000  "), std::string::npos) << text;
  EXPECT_NE(text.find("procedure GOOD();\nbegin\n  Inc(G0);\nend;"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Pascal, Hostile,
    ::testing::Values(
        HostileCase{"StackUnderflow", "proc BAD -1\n  POP\n  RET\nend\n", "the stack underflows"},
        HostileCase{"PathsMeetUneven",
                    "proc BAD -1\n  JUMPIF G4, L_a\n  PUSHTYPE T0\nL_a:\n  RET\nend\n",
                    "two paths meet with different stack depths"},
        HostileCase{"CallWithoutArguments", "proc BAD -1\n  CALL LOG\n  RET\nend\n",
                    "a call finds too few arguments"},
        HostileCase{"SlotReferringToItself",
                    "proc BAD -1\n  PUSHTYPE T0\n  SETPTR Var1, Var1\n  ASSIGN G0, Var1\n  POP\n  RET\nend\n",
                    "slots refer to each other in a ring"},
        HostileCase{"SlotAboveTheStack", "proc BAD -1\n  ASSIGN G0, Var3\n  RET\nend\n",
                    "a slot above the stack is used"}),
    [](const auto& info) { return std::string(info.param.name); });

// Objects: a constructor takes its class as a type number, properties are read and written on
// the object, and an object used by several statements ("with") is created once.
TEST(PascalSource, ClassMembersOpenArraysAndResultsUsedTwice) {
  const std::string text = Source(R"(type class TNEWSTATICTEXT export TNEWSTATICTEXT
type Cardinal
type array 2 export !OPENARRAYOFUNICODESTRING
type Byte export TWIZARDPAGE
import CREATE class TNEWSTATICTEXT CREATE method 1 0
import SETCAPTION class TNEWSTATICTEXT CAPTION write 1
import GETSURFACE class TWIZARDPAGE SURFACE read 1
import SETARRAYLENGTH bits 0
import FMTMESSAGE bits 1 0 0
import REGKEYEXISTS bits 1 0 0
proc F -1 @6
  PUSHTYPE T3
  PUSHTYPE T6
  ASSIGN Var2, Param1
  PUSHTYPE T4
  ASSIGN Var3, T4(3)
  PUSHVAR Var1
  CALL CREATE
  POP
  POP
  POP
  PUSHTYPE T2
  ASSIGN Var2, T2('text')
  PUSHTYPE T3
  ASSIGN Var3, Var1
  CALL SETCAPTION
  POP
  POP
  PUSHTYPE T6
  PUSHTYPE T6
  ASSIGN Var3, Param1
  PUSHVAR Var2
  CALL GETSURFACE
  POP
  POP
  PUSHTYPE T3
  ASSIGN Var3, Var1
  CALL SETCAPTION
  POP
  POP
  POP
  PUSHTYPE T2
  PUSHTYPE T5
  PUSHTYPE T0
  ASSIGN Var3, T0(2)
  PUSHVAR Var2
  CALL SETARRAYLENGTH
  POP
  POP
  ASSIGN Var2[0], T2('a')
  ASSIGN Var2[1], G0
  PUSHTYPE T2
  ASSIGN Var3, T2('%1 %2')
  PUSHVAR Var1
  CALL FMTMESSAGE
  POP
  POP
  POP
  CALL LOG
  POP
  PUSHTYPE T1
  PUSHTYPE T2
  ASSIGN Var2, T2('Software')
  PUSHTYPE T0
  ASSIGN Var3, T0(-2113929214)
  PUSHVAR Var1
  CALL REGKEYEXISTS
  POP
  POP
  POP
  ASSIGN G4, Var1
  POP
  RET
end
)");
  const std::vector<std::string> expected = {
      "var\n  Temp1: TNEWSTATICTEXT;\nbegin\n  Temp1 := TNEWSTATICTEXT.CREATE(Param1);\n",
      "  Temp1.CAPTION := 'text';\n  Temp1.CAPTION := Param1.SURFACE;\n",
      "  LOG(FMTMESSAGE('%1 %2', ['a', G0]));\n",
      "  G4 := REGKEYEXISTS(HKLM64, 'Software');\n"};
  for (const auto& part : expected) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Found by fuzzing: a registry root with the view bits and an unknown key, and a bad jump in
// code no path reaches.
TEST(PascalSource, OddRootKeysAndUnreachedBadJumps) {
  const std::string text = Source(R"(import REGKEYEXISTS bits 1 0 0
proc F -1
  PUSHTYPE T1
  PUSHTYPE T2
  ASSIGN Var2, T2('x')
  PUSHTYPE T0
  ASSIGN Var3, T0(-2113929209)
  PUSHVAR Var1
  CALL REGKEYEXISTS
  POP
  POP
  POP
  ASSIGN G4, Var1
  POP
  RET
end
)");
  EXPECT_NE(text.find("G4 := REGKEYEXISTS(-2113929209, 'x');"), std::string::npos) << text;
  // The unreached jump's distance: 64 bytes on, beyond the end; or to one byte before the
  // start, where -1 must not pass for an absent target. A conditional jump's distance lies
  // before its condition (a global: 5 bytes).
  const struct {
    const char* jump;
    std::size_t distanceFromEnd;  // where the distance's 4 bytes start, counted from the end
    std::int32_t distance;
  } jumps[] = {{"JUMP L_a", 5, 0x40}, {"JUMP L_a", 5, -7}, {"JUMPIF G4, L_a", 10, -12}};
  for (const auto& j : jumps) {
    std::string container =
        AssembleOrFail(std::string(kIfpsHead) + "proc BAD -1\n  RET\n  " + j.jump + "\nL_a:\n  RET\nend\n");
    for (std::size_t k = 0; k < 4; ++k)
      container[container.size() - j.distanceFromEnd + k] = static_cast<char>(j.distance >> (8 * k));
    bool complete = false;
    const std::string bad = Decompile(container, complete, DecompileMode::kPascal);
    EXPECT_NE(bad.find("{ not rebuilt: a jump lands outside the procedure"), std::string::npos) << bad;
  }
}

TEST(PascalSource, JumpOutOfTheProcedureFallsBack) {
  std::string container = AssembleOrFail(std::string(kIfpsHead) + "proc BAD -1\n  JUMP L_a\nL_a:\n  RET\nend\n");
  container[container.size() - 5] = 0x40;  // the jump's distance: 64 bytes on, beyond the end
  bool complete = false;
  const std::string text = Decompile(container, complete, DecompileMode::kPascal);
  EXPECT_NE(text.find("{ not rebuilt: a jump lands outside the procedure"), std::string::npos) << text;
}

// A "}" in a comment's text would end the braces early: such a comment is a line comment.
TEST(PascalSource, CommentsHoldingABraceStayComments) {
  const std::string text = Source(R"(proc A}B x
  RET
end
proc BAD -1
  CALL A}B
  RET
end
)");
  EXPECT_NE(text.find("\n  // not rebuilt: the declaration of A}B is not readable"), std::string::npos) << text;
  EXPECT_EQ(text.find("{ not rebuilt: the declaration of A}B"), std::string::npos) << text;
}

// The setup program's own globals are stored with their names; declaring them again would be
// a duplicate.
TEST(PascalSource, TheSetupsGlobalsAreNotDeclaredAgain) {
  const std::string text = Source(R"(var 0 export WIZARDFORM
var 0 export UNINSTALLPROGRESSFORM
proc F -1
  ASSIGN G0, G5
  RET
end
)");
  EXPECT_NE(text.find("var\n  G0: Integer;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  G4: BOOLEAN;\n\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("WIZARDFORM:"), std::string::npos) << text;
  EXPECT_EQ(text.find("UNINSTALLPROGRESSFORM:"), std::string::npos) << text;
  EXPECT_NE(text.find("G0 := WIZARDFORM;"), std::string::npos) << text;
}

// The demo's script as its comment gives it, and every literal found by the strings list once:
// the source writes plain Pascal literals, the listing beneath keeps the bracketed ones.
TEST(PascalSource, DemoReadsAsItsScriptWithTheListingBeneath) {
  bool complete = false;
  const std::string text = Decompile(AssembleOrFail(DemoDescription()), complete,
                                     DecompileMode::kPascalWithListing);
  ASSERT_TRUE(complete) << text;
  const std::vector<std::string> expected = {
      "{ event function }\nfunction INITIALIZESETUP(): BOOLEAN;\nbegin\n  try\n    G1 := 0;\n"
      "    G2 := GETTICKCOUNT;\n  finally\n    Result := True;\n  end;\nend;\n",
      "  G0 := EXPANDCONSTANT('{cf}\\TavrixDemo\\shared.dat');\n  Result := not FILEEXISTS(G0);\n",
      "  if CurPageID = wpReady then\n  begin\n    Result := MSGBOX('Install Tavrix Demo now?', "
      "mbConfirmation, MB_YESNO) = IDYES;\n",
      "  if CurStep = ssPostInstall then\n  begin\n    LOG('Installed ' + INTTOSTR(G1) + ' time(s)');\n",
      "// CURSTEPCHANGED:\n",
      "CMPEQ         Var1, Param1, TSETUPSTEP(2)\n"};
  for (const auto& part : expected) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  std::vector<std::string> found;
  for (const auto& row : tavrix::FindStringLiterals(text)) found.push_back(row.literal);
  const std::vector<std::string> literals = {"'{cf}\\TavrixDemo\\shared.dat'",
                                             "'Install Tavrix Demo now?'", "'Installed '",
                                             "' time(s)'"};
  EXPECT_EQ(found, literals);
}

TEST(PascalSource, EightBitTextsWithoutACodePageAreWrittenAsCodes) {
  std::string description = std::string(kIfpsHead) + "type AnsiString\nproc F -1\n  PUSHTYPE T3\n"
                            "  ASSIGN Var1, T3('\xCF\xF0\xE8')\n  CALL LOG\n  POP\n  RET\nend\n";
  bool complete = false;
  const std::string plain = Decompile(AssembleOrFail(description), complete, DecompileMode::kPascal);
  EXPECT_NE(plain.find("LOG(#207#240#232);"), std::string::npos) << plain;
}

}  // namespace
