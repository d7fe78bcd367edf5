// The compiled [Code] of a real installer, when it can be had: keyboarddisplay.exe (compiler
// 5.5.7, Unicode) from ../shared/real-installers, whose .iss source names its procedures.
//
// Hook: the container is taken from TAVRIX_REAL_CODE_FILE when that names an extracted
// CompiledCode.bin, otherwise extracted with the built unpacker once it reads real installers.
// Until one of the two yields the file the test is skipped, saying so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstaller = fs::path(TAVRIX_SOURCE_DIR) / "../shared/real-installers/keyboarddisplay.exe";

std::string ExtractWithTheUnpacker(const fs::path& work) {
  const std::string command = "\"" + std::string(TAVRIX_BIN_DIR) + "/innounp.exe\" -x -m -a -y -d\"" +
                              work.string() + "/\" \"" + kInstaller.string() +
                              "\" -cembedded CompiledCode.bin >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  return tavrix::test::ReadWholeFile((work / "CompiledCode.bin").string());
}

TEST(RealInstallerCode, KeyboardDisplayListsItsProceduresByName) {
  std::string container;
  if (const char* file = std::getenv("TAVRIX_REAL_CODE_FILE")) {
    container = tavrix::test::ReadWholeFile(file);
  } else if (fs::exists(kInstaller)) {
    const fs::path work = fs::temp_directory_path() / ("tavrix-real-code-" + std::to_string(::getpid()));
    fs::create_directories(work);
    container = ExtractWithTheUnpacker(work);
    fs::remove_all(work);
  }
  if (container.rfind("IFPS", 0) != 0)
    GTEST_SKIP() << "no compiled code of keyboarddisplay.exe: set TAVRIX_REAL_CODE_FILE, or this "
                    "runs once the unpacker extracts embedded\\CompiledCode.bin from real installers";
  bool complete = false;
  const std::string text = tavrix::disasm::Decompile(container, complete);
  ASSERT_TRUE(complete) << text.substr(0, 400);
  const std::vector<std::string> expected = {
      "container build 23",
      "P1 function ISDOTNETDETECTED(Param1: UnicodeString; Param2: Cardinal): BOOLEAN\n",
      "function INITIALIZESETUP(): BOOLEAN ; event function\n",
      "function REGQUERYDWORDVALUE(in, in, in, var)\n",
      "function MSGBOX(in, in, in)\n",
      "ISDOTNETDETECTED:\n",
      "INITIALIZESETUP:\n",
      "CALL          REGQUERYDWORDVALUE\n",
      "UnicodeString['v4.7.2']",
      "UnicodeString['Keyboard Display requires Microsoft .NET Framework 4.7.2.'#13#13'Please use",
  };
  for (const auto& line : expected) EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
