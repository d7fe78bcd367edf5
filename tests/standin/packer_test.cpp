// The packer refuses to write what the unpacker would refuse to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

// One path that the packer must refuse to add, and the text its refusal must print.
struct PackerCase {
  const char* name;
  const char* add;           // --add <path inside>=<file>, the file in the scratch folder
  bool fifo = false;         // the added file is a FIFO
  const char* printed;
};

void PrintTo(const PackerCase& c, std::ostream* os) { *os << c.name; }

class PackerRefuses : public ::testing::TestWithParam<PackerCase> {};

TEST_P(PackerRefuses, AndWritesNoPackage) {
  const auto& c = GetParam();
  TempFolder work;
  // A valid script and package description are written, so the added entry is the only thing at
  // fault.
  WriteFile(work.Dir() / "install_script.iss", "[Setup]\nAppName=Refused\n");
  WriteFile(work.Dir() / "package.txt", "version=5.5.0\n");
  const std::string added = (work.Dir() / "added").string();
  // With fifo set, the added source is a named pipe (mode 0600) instead of a file, and the packer
  // must refuse it.
  if (c.fifo)
    mkfifo(added.c_str(), 0600);
  else
    WriteFile(added, "added");
  const auto run = RunTool("tavrix-pack", {(work.Dir() / "package.txt").string(), (work.Dir() / "out.exe").string(),
                                           "--add", std::string(c.add) + "=" + added});
  EXPECT_NE(run.exitCode, 0) << run.output;
  // In "ControlCharacter" the tab in the path is printed as '?'.
  EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
  // A refusal leaves no package behind, not even a partial one.
  EXPECT_FALSE(fs::exists(work.Dir() / "out.exe"));
}

INSTANTIATE_TEST_SUITE_P(
    Packer, PackerRefuses,
    ::testing::Values(PackerCase{"Slash", "{app}/sub/x.txt", false, "unsafe path inside the installer: {app}/sub/x.txt"},
                      PackerCase{"ControlCharacter", "{app}\\a\tb.txt", false, "unsafe path inside the installer: {app}\\a?b.txt"},
                      PackerCase{"DotDot", "{app}\\..\\x.txt", false, "unsafe path inside the installer"},
                      PackerCase{"FifoSource", "{app}\\x.txt", true, "Not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
