/*
 * Checks UnpackerArguments, which turns a command line into the argument list to start. The
 * unpacker's file name, matched as a whole leading name even when it has blanks, becomes a path in
 * the program folder. The rest is split at blanks with the quotes removed. A Windows program is
 * put behind the launcher's own split words.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "unpacker/unpacker_command.h"

namespace tavrix {
namespace {

using Args = std::vector<std::string>;

// One command line, the unpacker name to match it against, and the expected argument list.
struct CommandCase {
  const char* commandLine;
  const char* unpackerFileName;
  Args expected;
};

class UnpackerArgumentsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(UnpackerArgumentsTest, ProgramFromTheFolderThenTheSplitArguments) {
  const CommandCase& c = GetParam();
  EXPECT_EQ(UnpackerArguments(c.commandLine, c.unpackerFileName, "/no/such/folder/", "wine"), c.expected)
      << c.commandLine;
}

// The program file does not exist in these cases, so the launcher "wine" never appears in the
// expected lists. An empty command line yields an empty list.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnpackerArgumentsTest,
    ::testing::Values(
        CommandCase{"innounp.exe -v -a \"/i/my setup.exe\"", "innounp.exe",
                    Args{"/no/such/folder/innounp.exe", "-v", "-a", "/i/my setup.exe"}},
        // A custom name with a blank stays one program path.
        CommandCase{"my unpacker.exe -x \"/i/a.exe\"", "my unpacker.exe",
                    Args{"/no/such/folder/my unpacker.exe", "-x", "/i/a.exe"}},
        CommandCase{"my unpacker.exe", "my unpacker.exe", Args{"/no/such/folder/my unpacker.exe"}},
        // Only the whole name counts as the program.
        CommandCase{"innounp.exe.bak -v", "innounp.exe", Args{"/no/such/folder/innounp.exe.bak", "-v"}},
        CommandCase{"", "innounp.exe", Args{}}));

TEST(UnpackerArguments, WindowsProgramGoesThroughTheLauncher) {
  const std::string folder = ::testing::TempDir();
  const std::string name = "win unpacker.exe";
  // The file begins with the MZ bytes of a Windows executable. With a launcher, its words come
  // first; with an empty launcher, the program path leads.
  std::ofstream(folder + name, std::ios::binary) << "MZ\x90";
  EXPECT_EQ(UnpackerArguments(name + " -v", name, folder, "wine --quiet"),
            (Args{"wine", "--quiet", folder + name, "-v"}));
  EXPECT_EQ(UnpackerArguments(name + " -v", name, folder, ""), (Args{folder + name, "-v"}));
  std::remove((folder + name).c_str());
}

}  // namespace
}  // namespace tavrix
