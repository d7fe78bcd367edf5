// The constant folders as a default Windows names them, and the [Registry] and [INI] dumps
// that show their values in that form.
#include "script/windows_folders.h"

#include <gtest/gtest.h>

#include "script/ini_dump.h"
#include "script/registry_export.h"
#include "script_fixture.h"

namespace tavrix {
namespace {

using Lines = std::vector<std::string>;

// Puts the given lines under a [Setup] header, then a blank line and any further sections.
// LanguageNames is set to "en;" so that the "en.Short" custom message the cases supply can
// resolve, as the {cm:Short} case expects "Demo".
ScriptState StateWith(const Lines& setup, Lines rest = {}) {
  Lines script = {"[Setup]"};
  script.insert(script.end(), setup.begin(), setup.end());
  script.push_back("");
  script.insert(script.end(), rest.begin(), rest.end());
  ScriptState state = test::StateOf(script);
  state.LanguageNames = "en;";
  return state;
}

// Each case's text is expanded against folders derived from its setup lines alone. The expected
// values show several rules. Constant names match regardless of case ({APP}, {Sys}). A trailing
// backslash on DefaultDirName is dropped. 64-bit mode moves {autopf} to Program Files, and lowest
// privileges move it to the user's Local\Programs folder.
TEST(WindowsFolders, ConstantsReadAsADefaultWindows) {
  const struct {
    Lines setup;
    const char* text;
    const char* expected;
  } cases[] = {
      // 32-bit install mode on 64-bit Windows: Program Files (x86).
      {{"DefaultDirName={pf}\\My App"}, "{app}\\bin", "C:\\Program Files (x86)\\My App\\bin"},
      {{"DefaultDirName={autopf}\\My App\\", "ArchitecturesInstallIn64BitMode=x64"}, "{app}",
       "C:\\Program Files\\My App"},
      // A user's installation goes below the user's own folders.
      {{"DefaultDirName={autopf}\\My App", "PrivilegesRequired=lowest"}, "{app};{autoappdata}\\x",
       "C:\\Users\\User\\AppData\\Local\\Programs\\My App;C:\\Users\\User\\AppData\\Roaming\\x"},
      {{"DefaultDirName={pf}\\{cm:Short}"}, "{APP}\\{Sys}", "C:\\Program Files (x86)\\Demo\\C:\\Windows\\System32"},
      {{"DefaultGroupName=My App"}, "{group}\\Help.lnk",
       "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\My App\\Help.lnk"},
      // What Windows cannot tell without the installation stays a constant.
      {{}, "{app}\\x;{tmp}\\y;{code:Dir}\\z;{win}", "{app}\\x;{tmp}\\y;{code:Dir}\\z;C:\\Windows"},
  };
  for (const auto& c : cases) {
    // Every case gets the same [CustomMessages] section; setups without a {cm:} constant simply
    // ignore it.
    const ScriptState state = StateWith(c.setup, {"[CustomMessages]", "en.Short=Demo"});
    EXPECT_EQ(WithWindowsFolders(c.text, DefaultWindowsFolders(state.Lines, test::ContextOf(state))), c.expected)
        << c.text;
  }
}

// Both dumps expand {app} and {win} with the same default folders. The registry export's last line
// holds the value with its backslashes doubled. The INI dump names its one file by the Windows
// path and emits the section header, the key line and a trailing empty line.
TEST(WindowsFolders, DumpsShowTheValuesAndFilesInWindowsForm) {
  const ScriptState state = StateWith(
      {"DefaultDirName={pf}\\My App"},
      {"[Registry]", R"(Root: HKLM; Subkey: "Software\My App"; ValueType: string; ValueName: "Path"; ValueData: "{app}\bin")",
       "", "[INI]", R"(Filename: "{win}\my.ini"; Section: "Options"; Key: "Path"; String: "{app}\bin")"});
  DumpInputs inputs{"/home/someone/out/", false, test::ContextOf(state)};
  // windows is filled from inputs.constants, the same context the dumps read, so both the registry
  // and INI dumps see identical folders.
  inputs.windows = DefaultWindowsFolders(state.Lines, inputs.constants);
  const Lines reg = RegistryExportLines(state.Lines, inputs);
  ASSERT_FALSE(reg.empty());
  EXPECT_EQ(reg.back(), R"("Path"="C:\\Program Files (x86)\\My App\\bin")");
  const IniDump ini = BuildIniDump(state.Lines, inputs);
  ASSERT_EQ(ini.files.size(), 1u);
  EXPECT_EQ(ini.files[0].path, "C:\\Windows\\my.ini");
  EXPECT_EQ(ini.files[0].lines, (Lines{"[Options]", "Path=C:\\Program Files (x86)\\My App\\bin", ""}));
}

}  // namespace
}  // namespace tavrix
