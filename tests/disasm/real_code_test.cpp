// The compiled [Code] of real installers from ../shared/real-installers, extracted with the
// built unpacker, against the .iss sources they were built from. Skipped when the corpus is
// absent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "pascal_outline.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Relative to the source tree; every test here skips when these installers are not present.
const fs::path kCorpus = fs::path(TAVRIX_SOURCE_DIR) / "../shared/real-installers";

// embedded\CompiledCode.bin of `installer`, or "" when it cannot be had.
std::string CompiledCodeOf(const std::string& installer) {
  // Any installer missing from the corpus yields "", which callers treat as "skip this one".
  const fs::path exe = kCorpus / installer;
  if (!fs::exists(exe)) return "";
  // The extracted file lives in this folder only until the function returns, so it is read into
  // `container` before then.
  const tavrix::test::TempFolder folder;
  const fs::path work = folder.Dir();
  // Runs the built innounp.exe with output silenced; both paths are quoted so spaces in them
  // survive the shell.
  const std::string command = "\"" + std::string(TAVRIX_BIN_DIR) + "/innounp.exe\" -x -m -a -y -d\"" +
                              work.string() + "/\" \"" + exe.string() +
                              "\" -cembedded CompiledCode.bin >/dev/null 2>&1";
  std::string container;
  // A non-zero exit status leaves `container` empty, and nothing is read.
  if (std::system(command.c_str()) == 0) container = tavrix::test::ReadWholeFile((work / "CompiledCode.bin").string());
  // `rfind("IFPS", 0) == 0` tests only the prefix, so an empty read and any file that is not an
  // IFPS container both become "".
  return container.rfind("IFPS", 0) == 0 ? container : "";
}

// Both keyboarddisplay tests call this, and each call extracts the installer again.
std::string KeyboardDisplayCode() { return CompiledCodeOf("keyboarddisplay.exe"); }

constexpr const char* kNoCode = "the real-installer corpus is not here";

TEST(RealInstallerCode, KeyboardDisplayListsItsProceduresByName) {
  const std::string container = KeyboardDisplayCode();
  if (container.empty()) GTEST_SKIP() << kNoCode;
  // The default mode gives the listing, not the rebuilt source.
  bool complete = false;
  const std::string text = tavrix::disasm::Decompile(container, complete);
  // On an incomplete result, only the first 400 characters are printed, to keep the failure
  // readable.
  ASSERT_TRUE(complete) << text.substr(0, 400);
  // Listing forms: imported prototypes show only in/var per parameter, and literals stay bracketed
  // with #13 codes.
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
  // EXPECT rather than ASSERT, so that every missing line is reported in one run.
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
  // Not one procedure may have fallen back to its listing.
  EXPECT_EQ(text.find("not rebuilt"), std::string::npos) << text;
  const std::vector<std::string> inOrder = {
      "function ISDOTNETDETECTED(Param1: UnicodeString; Param2: Cardinal): BOOLEAN;\n",
      "  Local2 := Param1;\n  Local6 := 0;\n",
      "  if Param1 = 'v1.1' then\n  begin\n    Local2 := 'v1.1.4322';\n",
      "  end else if Param1 = 'v2.0' then\n  begin\n    Local2 := 'v2.0.50727';\n",
      "  end else if POS('v4.', Param1) = 1 then\n  begin\n    Local2 := 'v4\\Full';\n",
      "    case Param1 of\n      'v4.5':\n        begin\n          Local6 := 378389;\n        end;\n",
      "      'v4.7.2':\n        begin\n          Local6 := 461808;\n        end;\n    end;\n  end;\n",
      "  Local1 := 'SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\' + Local2;\n",
      "  if POS('v3.0', Param1) = 1 then\n",
      "REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1 + '\\Setup', 'InstallSuccess', Local3);\n  end else\n",
      "    Local7 := REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, 'Install', Local3);\n",
      "  if POS('v4', Param1) = 1 then\n",
      "    Local7 := Local7 and REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, 'Servicing', Local5);\n",
      "    Local7 := Local7 and REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, 'SP', Local5);\n",
      "  if Local6 > 0 then\n",
      "REGQUERYDWORDVALUE(HKEY_LOCAL_MACHINE, Local1, 'Release', Local4)",
      "(Local4 >= Local6);\n",
      "  Result := Local7 and (Local3 = 1) and (Local5 >= Param2);\nend;\n",
      "{ event function }\nfunction INITIALIZESETUP(): BOOLEAN;\nbegin\n",
      "  if not ISDOTNETDETECTED('v4.7.2', 0) then\n  begin\n",
      "    MSGBOX('Keyboard Display requires Microsoft .NET Framework 4.7.2.'#13#13'Please use "
      "Windows Update to install this version,'#13'and then re-run the Keyboard Display setup "
      "program.', mbCriticalError, MB_OK);\n    Result := False;\n  end else\n  begin\n"
      "    Result := True;\n  end;\n",
      "  MSGBOX('If you are updating Keyboard Display, please ensure it is not running on any "
      "other user accounts on this computer.', mbError, MB_OK);\nend;\n"};
  // Each search starts after the previous match, so the parts must appear in this order without
  // overlapping: a part found at 100 with length 20 moves the next search to 120.
  std::size_t at = 0;
  for (const auto& part : inOrder) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "not found after " << at << ": " << part << "\n" << text;
    at = found + part.size();
  }
}

// Every corpus installer with [Code] and its script: the rebuilt source has the script's
// procedures with as many parameters, and each procedure the same outline (control
// structures, calls and literals in order).
TEST(RealInstallerCode, RebuiltProceduresHaveTheirScriptsOutline) {
  struct Case {
    const char* installer;
    const char* script;
  };
  // Each installer is paired with the .iss script it was built from, both in the corpus.
  const Case cases[] = {
      {"keyboarddisplay.exe", "keyboarddisplay.iss"},
      {"isgdip-5.5.0.1u.exe", "isgdip-5.5.0.1u.iss"},
      {"gamex-6.5.2.exe", "gamex-6.5.2.iss"},
      {"chattybuddy-6.7.0.exe", "chattybuddy-6.7.0.iss"},
  };
  using tavrix::test::LiteralForm;
  // Counts the installers actually found, so the test skips only when none are present.
  int compared = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installer);
    const std::string container = CompiledCodeOf(c.installer);
    // A missing installer is skipped quietly, so a partial corpus still checks the rest.
    if (container.empty()) continue;
    ++compared;
    bool complete = false;
    const std::string rebuilt = tavrix::disasm::Decompile(container, complete, tavrix::disasm::DecompileMode::kPascal);
    ASSERT_TRUE(complete) << rebuilt.substr(0, 400);
    // Only the script's [Code] section is outlined, since the rest of the script is not compiled
    // to code.
    const tavrix::test::PascalText source{
        tavrix::test::CodeSection(tavrix::test::ReadWholeFile((kCorpus / c.script).string())), LiteralForm::kScript};
    // kScript here too, because the Pascal mode writes plain literals rather than the listing's
    // bracketed form.
    const tavrix::test::PascalText made{rebuilt, LiteralForm::kScript};
    // The call names come from both texts together, so a name that is a call in one text is read
    // as a call in the other and the two outlines stay comparable.
    const auto calls = tavrix::test::CallNames(source, made);
    const auto expected = tavrix::test::Outline(source, calls);
    const auto actual = tavrix::test::Outline(made, calls);
    // An empty script outline would let the loop below pass without checking anything.
    ASSERT_FALSE(expected.empty());
    for (const auto& [name, proc] : expected) {
      const auto found = actual.find(name);
      ASSERT_NE(found, actual.end()) << name << " is not rebuilt\n" << rebuilt;
      EXPECT_EQ(found->second.params, proc.params) << name;
      EXPECT_EQ(found->second.body, proc.body) << name << "\n" << rebuilt;
    }
    // The loop only finds the script's procedures; the size check catches extra procedures in the
    // rebuilt text.
    EXPECT_EQ(actual.size(), expected.size()) << rebuilt;
  }
  // Once at least one installer was compared, the failures or passes above stand.
  if (compared == 0) GTEST_SKIP() << kNoCode;
}

}  // namespace
