// The engine's built-ins with var or any-type parameters, called as the script compilers
// call them: an ANSI container (build 22, which stores Length and SetLength with their
// parameters) and a Unicode one (build 23, which stores them, Low, High, Inc, Dec, Include and
// Exclude with the result flag alone). Each call is rebuilt with its arguments in both.
#include <gtest/gtest.h>

#include <string>

#include "disasm/container.h"
#include "disasm/import_decl.h"
#include "fixtures.h"

namespace {

using tavrix::disasm::Decompile;
using tavrix::disasm::DecompileMode;
using tavrix::test::AssembleOrFail;

// T0 Integer, T1 BOOLEAN, T2 the string type, T3 array of Integer, T4 a set; G0 Integer,
// G1 string, G2 array, G3 set.
std::string Head(bool unicode) {
  return std::string(unicode ? "build 23\n" : "build 22\n") + "type Integer\ntype Byte export BOOLEAN\n" +
         (unicode ? "type UnicodeString\n" : "type AnsiString\n") +
         "type array 0\ntype set 8\nvar 0\nvar 2\nvar 3\nvar 4\n";
}

struct BuiltinCase {
  const char* name;
  const char* ansiBits;     // the import's stored modes in the ANSI container; null: not there
  const char* unicodeBits;  // ... and in the Unicode one
  const char* code;         // the calling procedure's body
  const char* call;         // the statement it rebuilds as
};

void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.name; }

class BuiltinCalls : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinCalls, KeepTheirArgumentsInBothContainers) {
  const BuiltinCase& c = GetParam();
  for (const bool unicode : {false, true}) {
    const char* bits = unicode ? c.unicodeBits : c.ansiBits;
    if (bits == nullptr) continue;
    SCOPED_TRACE(unicode ? "Unicode" : "ANSI");
    const std::string description = Head(unicode) + "import " + c.name + " bits " + bits +
                                    "\nproc F -1\n" + c.code + "  RET\nend\n";
    bool complete = false;
    const std::string text = Decompile(AssembleOrFail(description), complete, DecompileMode::kPascal);
    EXPECT_TRUE(complete) << text;
    EXPECT_NE(text.find(std::string("begin\n  ") + c.call + "\nend;"), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Disasm, BuiltinCalls,
    ::testing::Values(
        BuiltinCase{"LENGTH", "1 0", "1", R"(  PUSHTYPE T0
  PUSHTYPE T2
  ASSIGN Var2, G1
  PUSHVAR Var1
  CALL LENGTH
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := LENGTH(G1);"},
        BuiltinCase{"SETLENGTH", "0 1 0", "0", R"(  PUSHTYPE T0
  ASSIGN Var1, T0(4)
  PUSHVAR G1
  CALL SETLENGTH
  POP
  POP
)", "SETLENGTH(G1, 4);"},
        BuiltinCase{"COPY", "1 0 0 0", "1 0 0 0", R"(  PUSHTYPE T2
  PUSHTYPE T0
  ASSIGN Var2, T0(3)
  PUSHTYPE T0
  ASSIGN Var3, T0(2)
  PUSHTYPE T2
  ASSIGN Var4, G1
  PUSHVAR Var1
  CALL COPY
  POP
  POP
  POP
  POP
  ASSIGN G1, Var1
  POP
)", "G1 := COPY(G1, 2, 3);"},
        BuiltinCase{"DELETE", "0 1 0 0", "0 1 0 0", R"(  PUSHTYPE T0
  ASSIGN Var1, T0(2)
  PUSHTYPE T0
  ASSIGN Var2, T0(1)
  PUSHVAR G1
  CALL DELETE
  POP
  POP
  POP
)", "DELETE(G1, 1, 2);"},
        BuiltinCase{"INSERT", "0 0 1 0", "0 0 1 0", R"(  PUSHTYPE T0
  ASSIGN Var1, T0(2)
  PUSHVAR G1
  PUSHTYPE T2
  ASSIGN Var3, T2('xy')
  CALL INSERT
  POP
  POP
  POP
)", "INSERT('xy', G1, 2);"},
        BuiltinCase{"POS", "1 0 0", "1 0 0", R"(  PUSHTYPE T0
  PUSHTYPE T2
  ASSIGN Var2, G1
  PUSHTYPE T2
  ASSIGN Var3, T2('b')
  PUSHVAR Var1
  CALL POS
  POP
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := POS('b', G1);"},
        BuiltinCase{"STRTOINT", "1 0", "1 0", R"(  PUSHTYPE T0
  PUSHTYPE T2
  ASSIGN Var2, T2('7')
  PUSHVAR Var1
  CALL STRTOINT
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := STRTOINT('7');"},
        BuiltinCase{"GETARRAYLENGTH", "1", "1", R"(  PUSHTYPE T0
  PUSHTYPE T3
  ASSIGN Var2, G2
  PUSHVAR Var1
  CALL GETARRAYLENGTH
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := GETARRAYLENGTH(G2);"},
        BuiltinCase{"SETARRAYLENGTH", "0", "0", R"(  PUSHTYPE T0
  ASSIGN Var1, T0(3)
  PUSHVAR G2
  CALL SETARRAYLENGTH
  POP
  POP
)", "SETARRAYLENGTH(G2, 3);"},
        BuiltinCase{"SIZEOF", "1", "1", R"(  PUSHTYPE T0
  PUSHTYPE T0
  ASSIGN Var2, G0
  PUSHVAR Var1
  CALL SIZEOF
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := SIZEOF(G0);"},
        BuiltinCase{"LOW", nullptr, "1", R"(  PUSHTYPE T0
  PUSHTYPE T3
  ASSIGN Var2, G2
  PUSHVAR Var1
  CALL LOW
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := LOW(G2);"},
        BuiltinCase{"HIGH", nullptr, "1", R"(  PUSHTYPE T0
  PUSHTYPE T2
  ASSIGN Var2, G1
  PUSHVAR Var1
  CALL HIGH
  POP
  POP
  ASSIGN G0, Var1
  POP
)", "G0 := HIGH(G1);"},
        BuiltinCase{"INC", nullptr, "0", R"(  PUSHVAR G0
  CALL INC
  POP
)", "INC(G0);"},
        BuiltinCase{"DEC", nullptr, "0", R"(  PUSHVAR G0
  CALL DEC
  POP
)", "DEC(G0);"},
        BuiltinCase{"INCLUDE", nullptr, "0", R"(  PUSHTYPE T0
  ASSIGN Var1, T0(3)
  PUSHVAR G3
  CALL INCLUDE
  POP
  POP
)", "INCLUDE(G3, 3);"},
        BuiltinCase{"EXCLUDE", nullptr, "0", R"(  PUSHTYPE T0
  ASSIGN Var1, T0(3)
  PUSHVAR G3
  CALL EXCLUDE
  POP
  POP
)", "EXCLUDE(G3, 3);"}),
    [](const auto& info) { return std::string(info.param.name); });

// The import table shows the parameters the engine gives a built-in; a stored list, or a
// stored result flag that does not fit the built-in, is shown as stored.
struct DeclCase {
  const char* name;
  std::uint32_t build;
  std::string storedName;
  std::string decl;
  const char* shown;
};

void PrintTo(const DeclCase& c, std::ostream* os) { *os << c.name; }

class BuiltinDeclarations : public ::testing::TestWithParam<DeclCase> {};

TEST_P(BuiltinDeclarations, ShowTheEnginesParameters) {
  tavrix::disasm::Container c;
  c.build = GetParam().build;
  tavrix::disasm::ProcRecord p;
  p.imported = true;
  p.name = GetParam().storedName;
  p.decl = GetParam().decl;
  c.procs.push_back(p);
  EXPECT_EQ(tavrix::disasm::ImportDeclaration(c, 0), GetParam().shown);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Disasm, BuiltinDeclarations,
    ::testing::Values(
        DeclCase{"LengthStoredBare", 23, "LENGTH", "\1"s, "function LENGTH(in)"},
        DeclCase{"LengthStoredWithItsParameter", 22, "LENGTH", "\1\0"s, "function LENGTH(in)"},
        DeclCase{"SetLengthStoredBare", 23, "SETLENGTH", "\0"s, "procedure SETLENGTH(var, in)"},
        DeclCase{"IncStoredBare", 23, "INC", "\0"s, "procedure INC(var)"},
        DeclCase{"ArrayLengthByValue", 23, "GETARRAYLENGTH", "\1"s, "function GETARRAYLENGTH(in)"},
        DeclCase{"ArrayLengthByReferenceBefore23", 22, "GETARRAYLENGTH", "\1"s,
                 "function GETARRAYLENGTH(var)"},
        DeclCase{"SetArrayLengthBefore23", 22, "SETARRAYLENGTH", "\0"s, "procedure SETARRAYLENGTH(var, in)"},
        DeclCase{"NoIncBefore23", 22, "INC", "\0"s, "procedure INC()"},
        DeclCase{"ResultFlagThatDoesNotFit", 23, "LENGTH", "\0"s, "procedure LENGTH()"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
