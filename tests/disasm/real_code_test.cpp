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

std::string KeyboardDisplayCode() {
  std::string container;
  if (const char* file = std::getenv("TAVRIX_REAL_CODE_FILE")) {
    container = tavrix::test::ReadWholeFile(file);
  } else if (fs::exists(kInstaller)) {
    const fs::path work = fs::temp_directory_path() / ("tavrix-real-code-" + std::to_string(::getpid()));
    fs::create_directories(work);
    container = ExtractWithTheUnpacker(work);
    fs::remove_all(work);
  }
  return container.rfind("IFPS", 0) == 0 ? container : "";
}

constexpr const char* kNoCode =
    "no compiled code of keyboarddisplay.exe: set TAVRIX_REAL_CODE_FILE, or this runs once the "
    "unpacker extracts embedded\\CompiledCode.bin from real installers";

TEST(RealInstallerCode, KeyboardDisplayListsItsProceduresByName) {
  const std::string container = KeyboardDisplayCode();
  if (container.empty()) GTEST_SKIP() << kNoCode;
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

// The rebuilt source against keyboarddisplay.iss: the same procedures with the same
// parameters, the same nesting of if/else, the same calls with the same literal arguments,
// in the source's order. Names the container does not keep (parameters, locals) are the
// rebuilding's own: version = Param1, service = Param2, key = Local1, versionKey = Local2,
// install = Local3, release = Local4, serviceCount = Local5, versionRelease = Local6,
// success = Local7.
TEST(RealInstallerCode, KeyboardDisplayRebuildsAsItsScript) {
  const std::string container = KeyboardDisplayCode();
  if (container.empty()) GTEST_SKIP() << kNoCode;
  bool complete = false;
  const std::string text =
      tavrix::disasm::Decompile(container, complete, tavrix::disasm::DecompileMode::kPascal);
  ASSERT_TRUE(complete) << text.substr(0, 400);
  EXPECT_EQ(text.find("not rebuilt"), std::string::npos) << text;
  const std::vector<std::string> inOrder = {
      "function ISDOTNETDETECTED(Param1: UnicodeString; Param2: Cardinal): BOOLEAN;\n",
      "  Local2 := Param1;\n  Local6 := 0;\n",
      "  if Param1 = ['v1.1'] then\n  begin\n    Local2 := ['v1.1.4322'];\n",
      "  end else if Param1 = ['v2.0'] then\n  begin\n    Local2 := ['v2.0.50727'];\n",
      "  end else if POS(['v4.'], Param1) = 1 then\n  begin\n    Local2 := ['v4\\Full'];\n",
      "    case Param1 of\n      ['v4.5']:\n        begin\n          Local6 := 378389;\n        end;\n",
      "      ['v4.7.2']:\n        begin\n          Local6 := 461808;\n        end;\n    end;\n  end;\n",
      "  Local1 := ['SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\'] + Local2;\n",
      "  if POS(['v3.0'], Param1) = 1 then\n",
      "REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1 + ['\\Setup'],",
      "['InstallSuccess'], Local3);\n  end else\n",
      "    Local7 := REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, ['Install'], Local3);\n",
      "  if POS(['v4'], Param1) = 1 then\n",
      "    Local7 := Local7 and REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, ['Servicing'], Local5);\n",
      "    Local7 := Local7 and REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, ['SP'], Local5);\n",
      "  if Local6 > 0 then\n",
      "REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, ['Release'], Local4)",
      "(Local4 >= Local6);\n",
      "  Result := Local7 and (Local3 = 1) and (Local5 >= Param2);\nend;\n",
      "{ event function }\nfunction INITIALIZESETUP(): BOOLEAN;\nbegin\n",
      "  if not ISDOTNETDETECTED(['v4.7.2'], 0) then\n  begin\n",
      "    MSGBOX(['Keyboard Display requires Microsoft .NET Framework 4.7.2.'#13#13'Please use "
      "Windows Update to install this version,'#13'and then re-run the Keyboard Display setup "
      "program.'], mbCriticalError, MB_OK);\n    Result := False;\n  end else\n  begin\n"
      "    Result := True;\n  end;\n",
      "  MSGBOX(['If you are updating Keyboard Display, please ensure it is not running on any "
      "other user accounts on this computer.'], mbError, MB_OK);\nend;\n"};
  std::size_t at = 0;
  for (const auto& part : inOrder) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "not found after " << at << ": " << part << "\n" << text;
    at = found + part.size();
  }
}

}  // namespace
