// Damaged and hostile containers: the failure line first, a reason, and never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixtures.h"

namespace {

using tavrix::test::AssembleOrFail;
using tavrix::test::DemoDescription;
using tavrix::test::Listing;
using tavrix::test::StartsWithFailure;

// The value's four bytes in the machine's memory order, the form that the header and tables below
// are built from.
std::string U32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Signature, build 23, the three table counts, the main procedure's index (0xFFFFFFFF unless
// given) and a final zero: 4 + 6 × 4 = 28 bytes.
std::string Header(std::uint32_t types, std::uint32_t procs, std::uint32_t vars,
                   std::uint32_t main = 0xFFFFFFFF) {
  return "IFPS" + U32(23) + U32(types) + U32(procs) + U32(vars) + U32(main) + U32(0);
}

const std::string kNoAttributes = U32(0);
// Base type byte 6 and a zero attribute count, five bytes in all.
const std::string kIntegerType = std::string(1, '\x06') + kNoAttributes;

// A script procedure entry without export: flags, code offset, code length.
std::string ScriptProc(std::uint32_t offset, std::uint32_t length) {
  // Nine bytes: one flag byte and two 32-bit fields.
  return std::string(1, '\0') + U32(offset) + U32(length);
}

// One procedure "F" whose code is `instruction` then RET, with the code's bytes patched.
std::string PatchedCode(const std::string& instruction, std::size_t fromEnd, const std::string& bytes) {
  // fromEnd counts back from the container's end, where this procedure's code lies; NOP and RET
  // take one byte each, so fromEnd 2 overwrites the NOP.
  std::string c = AssembleOrFail("type Integer\ntype record 0\ntype AnsiString\nvar 0\nproc F -1\n  " + instruction +
                                 "\n  RET\nend\n");
  // Exactly bytes.size() bytes are swapped, so the container keeps its size.
  c.replace(c.size() - fromEnd, bytes.size(), bytes);
  return c;
}

struct DamageCase {
  const char* name;
  // The raw bytes handed to Listing.
  std::string container;
  // Text the listing's second line must contain.
  const char* reason;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, FailWithTheReasonOnTheSecondLine) {
  // complete starts true so that only Listing can clear it.
  bool complete = true;
  const std::string text = Listing(GetParam().container, complete);
  EXPECT_FALSE(complete);
  ASSERT_TRUE(StartsWithFailure(text)) << text;
  // The text between the first and second line breaks.
  const std::string second = text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1);
  EXPECT_NE(second.find("; reason: "), std::string::npos) << text;
  EXPECT_NE(second.find(GetParam().reason), std::string::npos) << text;
}

// 28 + 5 + 9 = 42, the first offset after Header(1, 1, 0), kIntegerType and one ScriptProc; the
// 0x09 appended there is the only code byte.
const std::uint32_t kTablesEnd = 28 + 5 + 9;  // header, one type, one script procedure

// With a second ScriptProc the tables end 9 bytes later, at 51, hence kTablesEnd + 9 for the
// shared code. CodeBeyondTheEnd asks for 100 bytes where only 1 is present, and EmptyCode's zero
// length is refused the same way.
INSTANTIATE_TEST_SUITE_P(
    Disasm, Damaged,
    ::testing::Values(
        DamageCase{"Empty", "", "no IFPS signature"},
        DamageCase{"OtherSignature", "MZ\x90\x00" + Header(0, 0, 0).substr(4), "no IFPS signature"},
        DamageCase{"HeaderCutShort", Header(0, 0, 0).substr(0, 20), "header cut short"},
        DamageCase{"HugeTypeCountWithoutTypes", Header(0xFFFFFFFF, 0, 0), "type 0: cut short"},
        DamageCase{"UnknownBaseType", Header(1, 0, 0) + "\x7F", "unknown base type 127"},
        DamageCase{"ArrayOfItself", Header(1, 0, 0) + "\x0C" + U32(0), "array element type"},
        DamageCase{"RecordWithHugeFieldCount", Header(1, 0, 0) + "\x0B" + U32(0x3FFFFFFF) + U32(0),
                   "record fields cut short"},
        DamageCase{"ExportNameBeyondTheEnd", Header(1, 0, 0) + "\x86" + U32(0x7FFFFFFF) + "ab",
                   "export name cut short"},
        DamageCase{"CodeBeyondTheEnd", Header(1, 1, 0) + kIntegerType + ScriptProc(kTablesEnd, 100) + "\x09",
                   "lies outside the container"},
        DamageCase{"EmptyCode", Header(1, 1, 0) + kIntegerType + ScriptProc(kTablesEnd, 0) + "\x09",
                   "lies outside the container"},
        DamageCase{"CodeInsideTheTables", Header(1, 1, 0) + kIntegerType + ScriptProc(4, 1) + "\x09",
                   "overlaps"},
        DamageCase{"TwoProceduresShareCode",
                   Header(1, 2, 0) + kIntegerType + ScriptProc(kTablesEnd + 9, 1) +
                       ScriptProc(kTablesEnd + 9, 1) + "\x09",
                   "overlaps"},
        DamageCase{"ImportDeclarationBeyondTheEnd",
                   Header(0, 1, 0) + "\x03\x01" + "F" + U32(0x10000) + "ab", "import declaration cut short"},
        DamageCase{"VariableOfMissingType", Header(1, 0, 1) + kIntegerType + U32(5) + std::string(1, '\0'),
                   "variable 0: type 5 does not exist"},
        DamageCase{"MissingMainProcedure",
                   Header(1, 1, 0, 3) + kIntegerType + ScriptProc(kTablesEnd, 1) + "\x09",
                   "main procedure 3 does not exist"},
        DamageCase{"UnknownOpcode", PatchedCode("NOP", 2, "\x4D"), "unknown opcode 77"},
        DamageCase{"CallOfMissingProcedure", PatchedCode("CALL F", 5, U32(9)),
                   "call of procedure 9 that does not exist"},
        DamageCase{"MissingGlobal", PatchedCode("INC G0", 5, U32(4)), "global variable 4 does not exist"},
        DamageCase{"UnknownOperandKind", PatchedCode("INC G0", 6, "\x07"), "unknown operand kind 7"},
        DamageCase{"OperandCutShort", PatchedCode("NOP", 2, std::string("\x17\x00", 2)), "operand cut short"},
        DamageCase{"ConstantOfARecordType", PatchedCode("INC T0(1)", 9, U32(1)), "no constant can have type 1"},
        DamageCase{"TextConstantBeyondTheEnd", PatchedCode("INC T0(1)", 9, U32(2) + U32(1000)), "constant cut short"},
        DamageCase{"PushOfMissingType", PatchedCode("PUSHTYPE T0", 5, U32(99)), "type 99 does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only A's code is damaged. The listing is marked failed, yet it still prints the procedure table,
// shows A's undecodable byte as a cannot-decode line and lists B's code, each at offset 0 of its
// own procedure.
TEST(Damaged, UndecodableCodeStillListsTheTablesAndTheOtherProcedures) {
  std::string c = AssembleOrFail("proc A -1\n  NOP\n  RET\nend\nproc B -1\n  INC Var1\n  RET\nend\n");
  c[c.size() - 9] = 0x4D;  // A's NOP, before B's 7 bytes of code
  bool complete = true;
  const std::string text = Listing(c, complete);
  EXPECT_FALSE(complete);
  EXPECT_TRUE(StartsWithFailure(text));
  EXPECT_NE(text.find("; reason: procedure A at 0x00000000: unknown opcode 77\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Procedures]\nP0 procedure A()\nP1 procedure B()\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  00000000  ; cannot decode: unknown opcode 77\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  00000000  INC           Var1\n"), std::string::npos) << text;
}

// Listing must withstand every truncation and every single-byte inversion of the demo container.
TEST(Damaged, EveryCutAndEveryFlippedByteOfTheDemoIsHandled) {
  const std::string demo = AssembleOrFail(DemoDescription());
  // Cuts run from 0, the empty container, to one byte short of the whole; each must be reported
  // incomplete with the failure line first.
  for (std::size_t cut = 0; cut < demo.size(); ++cut) {
    bool complete = true;
    const std::string text = Listing(demo.substr(0, cut), complete);
    ASSERT_FALSE(complete) << "cut at " << cut;
    ASSERT_TRUE(StartsWithFailure(text)) << "cut at " << cut;
  }
  for (std::size_t at = 0; at < demo.size(); ++at) {
    std::string flipped = demo;
    // XOR with 0xFF inverts all eight bits, so every position gets a different byte.
    flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
    bool complete = true;
    const std::string text = Listing(flipped, complete);
    // A flipped byte may still decode, so either a complete listing or a leading failure line
    // passes.
    ASSERT_TRUE(complete || StartsWithFailure(text)) << "flipped at " << at;
  }
}

}  // namespace
