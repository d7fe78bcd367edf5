// Imported functions: each stored declaration form reads as a declaration.
#include <gtest/gtest.h>

#include <string>

#include "disasm/container.h"
#include "disasm/import_decl.h"

namespace {

using tavrix::disasm::Container;
using tavrix::disasm::ImportDeclaration;
using tavrix::disasm::ProcRecord;

// One table row: the display name, the name stored in the procedure record, the raw declaration
// bytes, and the exact text ImportDeclaration must return for them.
struct ImportCase {
  const char* name;
  std::string storedName;
  std::string decl;
  const char* shown;
};

// gtest calls this to print a parameter, so a failing case shows its name rather than the raw byte
// strings.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class Imports : public ::testing::TestWithParam<ImportCase> {};

// The container holds this one imported record, so index 0 passed to ImportDeclaration refers to
// it.
TEST_P(Imports, ReadAsDeclarations) {
  Container c;
  ProcRecord p;
  p.imported = true;
  p.name = GetParam().storedName;
  p.decl = GetParam().decl;
  c.procs.push_back(p);
  EXPECT_EQ(ImportDeclaration(c, 0), GetParam().shown);
}

using namespace std::string_literals;

// The s suffix keeps embedded NUL bytes that a plain literal would cut off at the first zero. The
// HostileBytesInNames row expects each newline in a name to show as '?', which keeps the
// declaration on one line. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Disasm, Imports,
    ::testing::Values(
        ImportCase{"RegisteredFunction", "REGQUERYDWORDVALUE", "\1\0\0\0\1"s,
                   "function REGQUERYDWORDVALUE(in, in, in, var)"},
        ImportCase{"RegisteredProcedureWithoutParameters", "ABORT", "\0"s, "procedure ABORT()"},
        ImportCase{"NoDeclarationStored", "TRIM", "", "external TRIM"},
        ImportCase{"DllWithDelayLoad", "MESSAGEBOX", "dll:user32.dll\0MessageBoxW\0\3\1\0\1\0\0\0\0"s,
                   "function MESSAGEBOX external 'MessageBoxW@user32.dll' stdcall delayload ; "
                   "options and parameter modes: 00 01 00 00 00 00"},
        ImportCase{"DllWithoutStoredName", "", "dll:kernel32.dll\0GetTickCount\0\2\0"s,
                   "function GetTickCount external 'GetTickCount@kernel32.dll' cdecl"},
        ImportCase{"DllCutShort", "F", "dll:user32.dll\0Message"s,
                   "function F ; DLL import declaration not readable"},
        ImportCase{"ClassMethod", "", "class:TFORM|SHOWMODAL|\0\1"s,
                   "P0 class member 'TFORM|SHOWMODAL' ; modes 00 01"},
        ImportCase{"ClassCast", "", "class:+", "P0 class cast helper"},
        ImportCase{"HostileBytesInNames", "A\nB", "dll:x\ny\0f\0\3\0"s,
                   "function A?B external 'f@x?y' stdcall"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
