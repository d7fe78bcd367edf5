// The declarations of the rebuilt source in the compiler's own form: the script's arrays and
// records by name.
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

std::string Source(const std::string& body) {
  bool complete = false;
  const std::string text = Decompile(AssembleOrFail(std::string(kIfpsHead) + body), complete,
                                     DecompileMode::kPascal);
  EXPECT_TRUE(complete) << text;
  return text;
}

void ExpectParts(const std::string& text, const std::vector<std::string>& parts) {
  for (const auto& part : parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// Arrays of the setup program's element types go by its names; the script's own records and
// static arrays are declared once and used by that name.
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
  ExpectParts(text, {"type\n  T6 = record Field0: Integer; Field1: UnicodeString; end;\n"
                     "  T7 = array[0..10] of BOOLEAN;\n\n",
                     "  G5: TArrayOfString;\n  G6: TArrayOfBoolean;\n  G7: TArrayOfInteger;\n"
                     "  G8: T6;\n  G9: T7;\n",
                     "begin\n  G8.Field1 := 'x';\n  G0 := G8.Field0;\n"});
}

}  // namespace
