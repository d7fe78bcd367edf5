// The listing of valid containers: tables, declarations, resolved operands, labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "viewer/string_literals.h"

namespace {

using tavrix::test::AssembleOrFail;
using tavrix::test::DemoDescription;
using tavrix::test::Listing;

// The demo is listed once, and each fragment is searched for anywhere in the text, so the order
// between fragments is not checked. Fragments that lack a trailing newline continue on their line.
TEST(DemoListing, ShowsTablesDeclarationsAndResolvedInstructions) {
  bool complete = false;
  const std::string text = Listing(AssembleOrFail(DemoDescription()), complete);
  ASSERT_TRUE(complete) << text;
  const std::vector<std::string> expected = {
      "; Compiled [Code] section: IFPS container build 23, 6 types, 11 procedures, 3 global variables\n",
      "T0 = Byte ; exported as BOOLEAN\n",
      "T2 = AnsiString\n",
      "G1: Integer\n",
      "P3 function MSGBOX(in, in, in)\n",
      "P4 procedure LOG(in)\n",
      "P6 function GETTICKCOUNT external 'GetTickCount@kernel32.dll' stdcall",
      "P0 procedure !MAIN() ; main\n",
      "P7 function INITIALIZESETUP(): BOOLEAN ; event function\n",
      "P8 function NEEDSSHAREDDATA(): BOOLEAN\n",
      "P9 function NEXTBUTTONCLICK(Param1: Integer): BOOLEAN ; event function\n",
      "P10 procedure CURSTEPCHANGED(Param1: TSETUPSTEP) ; event function\n",
      "INITIALIZESETUP:\n  00000000  TRY           finally L_0000002E, end L_0000003C\n",
      "  00000011  ASSIGN        G1, Integer(0)\n",
      "  00000026  CALL          GETTICKCOUNT\n",
      "L_0000002E:\n  0000002E  ASSIGN        Result, BOOLEAN(1)\n",
      "ASSIGN        Var2, AnsiString['{cf}\\TavrixDemo\\shared.dat']\n",
      "  00000011  CMPEQ         Var1, Param1, Integer(10)\n",
      "  0000002E  JUMPFLAG      L_000000AE\n",
      "L_000000AE:\n  000000AE  RET\n",
      "CMPEQ         Var1, Param1, TSETUPSTEP(2)\n",
      "JUMPIFNOT     Var1, L_0000008C\n",
  };
  // Every miss prints its fragment and the whole listing, so one run reports all missing
  // fragments.
  for (const auto& line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// One instruction in a small procedure: how each kind of operand reads.
struct OperandCase {
  // Used as the test name.
  const char* name;
  // A single assembler line that is placed before RET in procedure F.
  const char* instruction;
  // A fragment that must appear somewhere in the listing.
  const char* shown;
};

void PrintTo(const OperandCase& c, std::ostream* os) { *os << c.name; }

class Operands : public ::testing::TestWithParam<OperandCase> {};

// Types are numbered from T0 in declaration order, so T1 is ShortInt and T8 is AnsiChar, matching
// the type names in the expectations. G0 is exported as COUNTER and G1 is not.
TEST_P(Operands, ReadAsWritten) {
  const std::string description = std::string(R"(
type Byte export BOOLEAN
type ShortInt
type Cardinal
type Integer
type Int64
type Double
type AnsiString
type UnicodeString
type AnsiChar
var 3 export COUNTER
var 6
proc F 0 @6 !3
)") + "  " + GetParam().instruction + "\n  RET\nend\n";
  bool complete = false;
  const std::string text = Listing(AssembleOrFail(description), complete);
  ASSERT_TRUE(complete) << text;
  // Only a fragment is matched; cases whose fragment ends in a newline also show that nothing
  // follows the operand on that line.
  EXPECT_NE(text.find(GetParam().shown), std::string::npos) << text;
}

// In BracketAfterAQuote the expected text writes a ']' as #93 where it opens the text or follows a
// quote, and it keeps the final ']' inside 'b]'. Quotes are doubled, and a tab appears as #9
// between quoted pieces.
INSTANTIATE_TEST_SUITE_P(
    Disasm, Operands,
    ::testing::Values(
        OperandCase{"ExportedGlobalByName", "INC G0", "INC           COUNTER\n"},
        OperandCase{"PlainGlobal", "INC G1", "INC           G1\n"},
        OperandCase{"ResultAndParameters", "ASSIGN Result, Param2", "ASSIGN        Result, Param2\n"},
        OperandCase{"SlotBeyondTheParameters", "PUSH Stack[-7]", "PUSH          Stack[-7]\n"},
        OperandCase{"Local", "DEC Var3", "DEC           Var3\n"},
        OperandCase{"NegativeNumber", "ASSIGN Var1, T1(-5)", "ShortInt(-5)"},
        OperandCase{"LargeUnsigned", "ASSIGN Var1, T2(4294967295)", "Cardinal(4294967295)"},
        OperandCase{"Int64", "ASSIGN Var1, T4(-9000000000)", "Int64(-9000000000)"},
        OperandCase{"Double", "ASSIGN Var1, T5(1.5)", "Double(1.5)"},
        OperandCase{"QuoteAndControlCharacter", "ASSIGN Var1, T6('it''s\tok')",
                    "AnsiString['it''s'#9'ok']"},
        OperandCase{"UnicodeText", "ASSIGN Var1, T7('Привет ✓')", "UnicodeString['Привет ✓']"},
        OperandCase{"EmptyText", "ASSIGN Var1, T7('')", "UnicodeString['']"},
        OperandCase{"Char", "ASSIGN Var1, T8('x')", "AnsiChar['x']"},
        OperandCase{"BracketAfterAQuote", "ASSIGN Var1, T6(']a'']b]')",
                    "AnsiString[#93'a'''#93'b]']"},
        OperandCase{"ConstantIndex", "ASSIGN Var1[3], Param1", "ASSIGN        Var1[3], Param1\n"},
        OperandCase{"VariableIndex", "ASSIGN Var1[Var2], G1", "ASSIGN        Var1[Var2], G1\n"},
        OperandCase{"CompareOperator", "CMPGT Var1, Param1, T3(2)", "CMPGT         Var1, Param1, Integer(2)\n"},
        OperandCase{"CallByName", "CALL F", "CALL          F\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The viewer's strings list reads what the listing writes: every text constant of the demo,
// whole, from the line that uses it.
TEST(DemoListing, StringsListFindsEveryTextConstant) {
  // Every literal that FindStringLiterals finds in the listing is collected in order.
  bool complete = false;
  const std::string text = Listing(AssembleOrFail(DemoDescription()), complete);
  std::vector<std::string> found;
  for (const auto& row : tavrix::FindStringLiterals(text)) found.push_back(row.literal);
  const std::vector<std::string> expected = {"'{cf}\\TavrixDemo\\shared.dat'",
                                             "'Install Tavrix Demo now?'", "'Installed '",
                                             "' time(s)'"};
  // The whole vector is compared, so an extra, missing, split or reordered literal fails.
  EXPECT_EQ(found, expected);
}

// A 100000-byte text must show only its first 65536 bytes, followed by "...(100000 bytes)", so the
// true length stays visible.
TEST(LongTexts, AreCutToKeepTheLineReadable) {
  const std::string description = "type AnsiString\nproc F -1\n  ASSIGN Var1, T0('" +
                                  std::string(100000, 'a') + "')\n  RET\nend\n";
  bool complete = false;
  const std::string text = Listing(AssembleOrFail(description), complete);
  ASSERT_TRUE(complete);
  EXPECT_NE(text.find("ASSIGN        Var1, AnsiString['" + std::string(65536, 'a') + "']...(100000 bytes)\n"),
            std::string::npos);
}

TEST(Jumps, DestinationsThatAreNoInstructionStartAreMarkedNotLabelled) {
  // A jump into the middle of the next instruction, and one beyond the procedure.
  std::string container = AssembleOrFail(R"(
type Integer
proc F -1
  JUMP L_a
L_a:
  INC Var1
  JUMP L_a
  RET
end
)");
  bool complete = false;
  // The first jump's distance sits right after its opcode: move it 2 bytes further.
  const std::size_t code = container.size() - 17;  // JUMP(5) INC(6) JUMP(5) RET(1)
  // A distance of 2 from the first jump's end (5) lands at 7, inside INC, as the expected
  // 0x00000007 shows.
  container[code + 1] = 2;
  const char forward[4] = {0x40, 0, 0, 0};  // second jump: 64 bytes forward, outside the procedure
  // code + 12 is the second JUMP's 4-byte distance; 64 from its end at 16 gives 80 = 0x50, past
  // the 17-byte procedure.
  container.replace(code + 12, 4, forward, 4);
  const std::string text = Listing(container, complete);
  EXPECT_TRUE(complete) << text;
  EXPECT_NE(text.find("JUMP          0x00000007 (not an instruction start)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("JUMP          0x00000050 (outside the procedure)\n"), std::string::npos) << text;
  // No jump lands on an instruction start, so no label is written anywhere.
  EXPECT_EQ(text.find("L_"), std::string::npos) << text;
}

}  // namespace
