/*
 * Runs SplitCommandLine over a table of lines and compares the exact argument lists. The cases fix
 * its rules. Quotes group spaces and are dropped wherever they stand in an argument. Runs of
 * spaces and tabs separate arguments. An empty pair of quotes gives an empty argument, an unclosed
 * quote runs to the end of the line, and an empty line gives no arguments.
 */
#include <gtest/gtest.h>

#include "platform/command_line.h"

using tavrix::platform::SplitCommandLine;
using Args = std::vector<std::string>;

// One row of the table: the raw line and the arguments expected from it, in order.
struct SplitCase {
  const char* line;
  Args expected;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsByTheUnpackersQuotingRules) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(
        SplitCase{"innounp.exe", {"innounp.exe"}},
        SplitCase{"innounp.exe -v -a \"/a b/setup.exe\"", {"innounp.exe", "-v", "-a", "/a b/setup.exe"}},
        // A quote glued to a switch stays part of that argument and is dropped.
        SplitCase{"innounp.exe -x -d\"/tmp/w/\" \"/i/s.exe\" install_script.iss",
                  {"innounp.exe", "-x", "-d/tmp/w/", "/i/s.exe", "install_script.iss"}},
        SplitCase{"x -p\"pass word\" -c\"{app}\\bin\\\"", {"x", "-ppass word", "-c{app}\\bin\\"}},
        // Backslashes are ordinary characters, even before a quote.
        SplitCase{"x -d\"C:\\out\\\" y", {"x", "-dC:\\out\\", "y"}},
        SplitCase{"x @\"/w/Files List.txt\"", {"x", "@/w/Files List.txt"}},
        SplitCase{"  x \t  y  ", {"x", "y"}},
        SplitCase{"x \"\" y", {"x", "", "y"}},
        SplitCase{"x a\"b c\"d", {"x", "ab cd"}},
        SplitCase{"x \"unterminated tail", {"x", "unterminated tail"}},
        SplitCase{"", {}}));
