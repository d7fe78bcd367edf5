// Container builds: which ones are read, and the layout differences between them.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"

namespace {

using tavrix::test::AssembleOrFail;
using tavrix::test::Listing;
using tavrix::test::StartsWithFailure;

// Only the build number changes, so any difference in the listing comes from how that build's
// layout is read.
std::string WithBuild(int build) {
  // A static array carries its start index only from build 23 on, attributes from build 21:
  // a reader that gets either wrong misreads every type after it.
  return "build " + std::to_string(build) + R"(
type Integer
type static 0 4 1
type AnsiString export LASTTYPE
var 2
proc !MAIN -1 main
  ASSIGN G0, T2('ok')
  RET
end
)";
}

// `arrayShown` is the array type's line as the listing must print it for that build.
struct BuildCase {
  int build;
  const char* arrayShown;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << "build " << c.build; }

class KnownBuilds : public ::testing::TestWithParam<BuildCase> {};

// The T2 line and the LASTTYPE literal come after the array type, so they fail if the array's
// bytes were misread.
TEST_P(KnownBuilds, AreListedWhole) {
  bool complete = false;
  const std::string text = Listing(AssembleOrFail(WithBuild(GetParam().build)), complete);
  ASSERT_TRUE(complete) << text;
  EXPECT_NE(text.find("container build " + std::to_string(GetParam().build)), std::string::npos);
  EXPECT_NE(text.find(GetParam().arrayShown), std::string::npos) << text;
  EXPECT_NE(text.find("T2 = AnsiString ; exported as LASTTYPE\n"), std::string::npos) << text;
  EXPECT_NE(text.find("ASSIGN        G0, LASTTYPE['ok']\n"), std::string::npos) << text;
}

// Builds before 23 show the array from 0; build 23 shows it from 1.
INSTANTIATE_TEST_SUITE_P(Disasm, KnownBuilds,
                         ::testing::Values(BuildCase{12, "T1 = array[0..3] of Integer\n"},
                                           BuildCase{20, "T1 = array[0..3] of Integer\n"},
                                           BuildCase{21, "T1 = array[0..3] of Integer\n"},
                                           BuildCase{22, "T1 = array[0..3] of Integer\n"},
                                           BuildCase{23, "T1 = array[1..4] of Integer\n"}));

// Builds 11 and 24 lie just outside the builds accepted above.
TEST(UnknownBuilds, FailWithTheBuildNamed) {
  for (const int build : {11, 24}) {
    // `complete` starts true so the test proves the listing sets it false.
    bool complete = true;
    const std::string text = Listing(AssembleOrFail(WithBuild(build)), complete);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(StartsWithFailure(text)) << text;
    EXPECT_NE(text.find("unknown container build " + std::to_string(build)), std::string::npos) << text;
  }
}

}  // namespace
