// The declarations of the rebuilt source in the compiler's own form: the script's arrays and
// records by name, and its DLL imports as external declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "ifps_head.h"

namespace {

using tavrix::disasm::Decompile;
using tavrix::disasm::DecompileMode;
using tavrix::test::AssembleOrFail;
using tavrix::test::kIfpsHead;

std::string Source(const std::string& body) { return tavrix::test::CompleteSource(std::string(kIfpsHead) + body); }

void ExpectParts(const std::string& text, const std::vector<std::string>& parts) {
  for (const auto& part : parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Arrays of the setup program's element types go by its names, open-array parameters as the
// script wrote them; the script's own records and static arrays are declared once and used
// by that name.
TEST(Declarations, TypesByName) {
  const std::string text = Source(R"(type array 2
type array 1
type array 0
type record 0 2
type static 1 11 0
var 3
var 4
var 5
var 6
var 7
proc F -1
  ASSIGN G8[1], T2('x')
  ASSIGN G0, G8[0]
  RET
end
)");
  EXPECT_NE(Source("type array 2 export !OPENARRAYOFUNICODESTRING\nproc F -1 @3\n  RET\nend\n")
                .find("procedure F(Param1: array of UnicodeString);"),
            std::string::npos);
  ExpectParts(text, {"type\n  T6 = record Field0: Integer; Field1: UnicodeString; end;\n"
                     "  T7 = array[0..10] of BOOLEAN;\n\n",
                     "  G5: TArrayOfString;\n  G6: TArrayOfBoolean;\n  G7: TArrayOfInteger;\n"
                     "  G8: T6;\n  G9: T7;\n",
                     "begin\n  G8.Field1 := 'x';\n  G0 := G8.Field0;\n"});
}

// The compiler keeps no name for a DLL import: each is declared under the function's own name,
// a second import of the same function, or one named as a setup function, under a name of its
// own, with the types its calls pass
// and the options it was declared with.
TEST(Declarations, DllImportsAsExternalDeclarations) {
  const std::string text = Source(R"(type AnsiString
import ~ISLOADED dll files:psvince.dll IsModuleLoaded stdcall bits 1 0
import ~ISLOADEDU dll uninstall:{app}\psvince.dll IsModuleLoaded stdcall delayload bits 1 0
import ~SEND dll user32.dll SendMessageW stdcall bits 1 0 1
import GETTICKCOUNT bits 1
import ~TICKS dll kernel32.dll GetTickCount stdcall bits 1
proc F -1
  PUSHTYPE T1
  PUSHTYPE T3
  ASSIGN Var2, T3('a.exe')
  PUSHVAR Var1
  CALL ISLOADED
  POP
  POP
  ASSIGN G4, Var1
  POP
  PUSHTYPE T1
  PUSHTYPE T3
  ASSIGN Var2, T3('b.exe')
  PUSHVAR Var1
  CALL ISLOADEDU
  POP
  POP
  ASSIGN G4, Var1
  POP
  PUSHTYPE T0
  PUSHVAR G1
  PUSHTYPE T0
  ASSIGN Var3, G0
  PUSHVAR Var1
  CALL SEND
  POP
  POP
  POP
  ASSIGN G2, Var1
  POP
  RET
end
)");
  ExpectParts(text, {
      "function IsModuleLoaded(Param1: AnsiString): BOOLEAN; "
      "external 'IsModuleLoaded@files:psvince.dll stdcall';\n",
      "function IsModuleLoadedU(Param1: AnsiString): BOOLEAN; "
      "external 'IsModuleLoaded@{app}\\psvince.dll stdcall delayload uninstallonly';\n",
      "function SendMessageW(Param1: Integer; var Param2: Integer): Integer; "
      "external 'SendMessageW@user32.dll stdcall';\n",
      "function GetTickCount2(): Integer; external 'GetTickCount@kernel32.dll stdcall';\n",
      "  G4 := IsModuleLoaded('a.exe');\n  G4 := IsModuleLoadedU('b.exe');\n  G2 := SendMessageW(G0, G1);\n"});
}

// The setup program's records stored by name keep their fields' names, and four Integers are
// the rectangle older containers keep without its name.
TEST(Declarations, SetupRecordsByTheirFields) {
  const std::string text = Source(R"(type record 0 0 0 0 0 1 1 0 export TWINDOWSVERSION
type record 0 0 0 0
var 3
var 4
proc F -1
  ASSIGN G0, G5[0]
  ASSIGN G4, G5[5]
  ASSIGN G6[3], G0
  RET
end
)");
  ExpectParts(text, {"  G6: TRect;\n", "  G0 := G5.Major;\n  G4 := G5.NTPlatform;\n  G6.Bottom := G0;\n"});
  EXPECT_EQ(text.find("TWINDOWSVERSION = "), std::string::npos) << text;
}

// Sets by their elements: by the set type's name where stored, else by the property written.
TEST(Declarations, SetConstantsByElement) {
  const std::string text = Source(R"(type set 4
type set 4 export TANCHORS
var 4
import SETSTYLE class TFONT STYLE write 1
proc F -1 @0
  PUSHTYPE T3
  ASSIGN Var1, T3(5)
  PUSHTYPE T0
  ASSIGN Var2, Param1
  CALL SETSTYLE
  POP
  POP
  ASSIGN G5, T4(9)
  RET
end
)");
  ExpectParts(text, {"  Param1.STYLE := [fsBold, fsUnderline];\n", "  G5 := [akLeft, akBottom];\n"});
}


// Older containers keep the setup API's enumerations as plain numbers without the type's
// name: the place of the number names it as the newer containers' types do.
struct NamedCase {
  const char* name;
  const char* code;  // after T3 Byte and the imports EXEC and TCONTROL_COLOR/CURSOR writers
  const char* expected;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

class NamedOnOlderContainers : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedOnOlderContainers, ReadAsTheirNames) {
  const std::string text = Source(std::string(R"(type Byte
import EXEC bits 1 0 0 0 0 0 1
import SETCOLOR class TCONTROL COLOR write 1
import SETCURSOR class TCONTROL CURSOR write 1
)") + GetParam().code);
  EXPECT_NE(text.find(GetParam().expected), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Constants, NamedOnOlderContainers,
    ::testing::Values(
        NamedCase{"MsgBoxType", R"(proc F -1
  PUSHTYPE T0
  PUSHTYPE T0
  ASSIGN Var2, T0(1)
  PUSHTYPE T3
  ASSIGN Var3, T3(2)
  PUSHTYPE T2
  ASSIGN Var4, T2('x')
  PUSHVAR Var1
  CALL MSGBOX
  POP
  POP
  POP
  POP
  POP
  RET
end
)", "MSGBOX('x', mbError, MB_OKCANCEL);"},
        NamedCase{"ExecWait", R"(proc F -1
  PUSHTYPE T1
  PUSHVAR G0
  PUSHTYPE T3
  ASSIGN Var3, T3(0)
  PUSHTYPE T0
  ASSIGN Var4, T0(1)
  PUSHTYPE T2
  ASSIGN Var5, T2('')
  PUSHTYPE T2
  ASSIGN Var6, T2('')
  PUSHTYPE T2
  ASSIGN Var7, T2('a.exe')
  PUSHVAR Var1
  CALL EXEC
  POP
  POP
  POP
  POP
  POP
  POP
  POP
  ASSIGN G4, Var1
  POP
  RET
end
)", "G4 := EXEC('a.exe', '', '', SW_SHOWNORMAL, ewNoWait, G0);"},
        NamedCase{"SetupStepComparedEitherWay", R"(proc CURSTEPCHANGED -1 @3
  PUSHTYPE T1
  CMPEQ Var1, T3(2), Param1
  JUMPIFNOT Var1, L_end
  INC G0
L_end:
  POP
  RET
end
)", "procedure CURSTEPCHANGED(CurStep: TSetupStep);\nbegin\n  if ssPostInstall = CurStep then"},
        NamedCase{"UninstallStep", R"(proc CURUNINSTALLSTEPCHANGED -1 @3
  PUSHTYPE T1
  CMPEQ Var1, Param1, T3(1)
  JUMPIFNOT Var1, L_end
  INC G0
L_end:
  POP
  RET
end
)", "(CurUninstallStep: TUninstallStep);\nbegin\n  if CurUninstallStep = usUninstall then"},
        NamedCase{"PageOnTheLeft", R"(proc CURPAGECHANGED -1 @0
  PUSHTYPE T1
  CMPEQ Var1, T0(14), Param1
  JUMPIFNOT Var1, L_end
  INC G0
L_end:
  POP
  RET
end
)", "if wpFinished = CurPageID then"},
        NamedCase{"ColorAndCursor", R"(proc F -1 @0
  PUSHTYPE T0
  ASSIGN Var1, T0(8421504)
  PUSHTYPE T0
  ASSIGN Var2, Param1
  CALL SETCOLOR
  POP
  POP
  PUSHTYPE T0
  ASSIGN Var1, T0(1)
  PUSHTYPE T0
  ASSIGN Var2, Param1
  CALL SETCURSOR
  POP
  POP
  RET
end
)", "  Param1.COLOR := clGray;\n  Param1.CURSOR := crHand;\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
