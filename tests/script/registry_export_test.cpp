/*
 * Checks how a script's [Registry] section becomes .reg file text. The parameterized cases wrap
 * the given entries in a small script, add a [CustomMessages] section and the languages "en;de;",
 * and compare the output of RegistryExportLines after the fixed two opening lines. Further tests
 * cover the wrapping of long byte lists by RegValueLines, and the demo script against a stored
 * fixture through both RegistryViewText and ExportRegistry. They also cover the empty outcome when
 * no entry is read, {reg:} values holding line ends, an existing symbolic link at the dump path,
 * and how DumpViewFolder joins a destination with a folder name. Most cases use "/out/" as the
 * folder, so relocated paths are predictable.
 */
#include "script/registry_export.h"

#include <gtest/gtest.h>

#include "script/registry_values.h"
#include "script_fixture.h"

namespace tavrix {
namespace {

using Lines = std::vector<std::string>;

// One export case: the script entries to place under [Registry] and the .reg lines expected after
// the header and its blank line.
struct ExportCase {
  const char* name;
  Lines entries;  // lines after [Registry]
  Lines expected;  // lines after the two opening lines
  // Passed as the second field of DumpInputs. Without it {app} relocates to "/out/{app}"; with it
  // {app} stands for the folder itself, so "{app}\bin" becomes "/out\\bin".
  bool appOnly = false;
  // Left null for most cases, in which case no [Setup] section is written at all.
  const char* privileges = nullptr;  // [Setup] PrivilegesRequired, when the script has one
};

class RegistryEntries : public ::testing::TestWithParam<ExportCase> {};

// Builds the script in order: an optional [Setup] section ended by a blank line, the [Registry]
// header, the case's entries, then a blank line and the custom messages.
TEST_P(RegistryEntries, Export) {
  Lines script;
  if (GetParam().privileges) script = {"[Setup]", std::string("PrivilegesRequired=") + GetParam().privileges, ""};
  script.push_back("[Registry]");
  script.insert(script.end(), GetParam().entries.begin(), GetParam().entries.end());
  // The blank line ends the registry entries. "Direct" has no language prefix, while "Lang" has an
  // en and a de variant; CustomMessagesAndBraces relies on both.
  script.insert(script.end(), {"", "[CustomMessages]", "Direct=Msg", "en.Lang=English text", "de.Lang=Deutsch"});
  ScriptState state = test::StateOf(script);
  // Set before ContextOf is called, because ContextOf reads LanguageNames from the state at that
  // moment.
  state.LanguageNames = "en;de;";
  // The context points at state.CustomMessageStore, so state must outlive inputs.
  DumpInputs inputs{"/out/", GetParam().appOnly, test::ContextOf(state)};
  // Each case's expected list begins with "", so every key header after these two lines is
  // preceded by a blank line.
  Lines expected = {"Windows Registry Editor Version 5.00", ""};
  expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
  EXPECT_EQ(RegistryExportLines(state.Lines, inputs), expected);
}

// Ends in "; " so that Entry can append the remaining parameters of a line directly.
const char* kKey = R"(Root: HKLM; Subkey: "Software\My App"; )";
std::string Entry(const std::string& rest) { return kKey + rest; }

// In these cases, "$10" is read as hex and "-1" gives FFFFFFFF; a trailing backslash on a subkey
// is dropped. Data that is not a number keeps its prefix unchanged, and qword 258 (0x102) becomes
// eight little-endian bytes 02,01,00,… . Doubled quotes in names become \" and backslashes are
// doubled. An entry without a ValueType, or with type none, gives its key alone, an empty Subkey
// gives the bare root, and HKA without PrivilegesRequired gives HKEY_LOCAL_MACHINE.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryEntries,
    ::testing::Values(
        ExportCase{"StringRelocated",
                   {Entry(R"(ValueType: string; ValueName: "Path"; ValueData: "{app}")")},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"("Path"="/out/{app}")"}},
        ExportCase{"StringAppOnly",
                   {Entry(R"(ValueType: string; ValueName: "Path"; ValueData: "{app}\bin")")},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"("Path"="/out\\bin")"}, true},
        ExportCase{"SameKeyThenOther",
                   {Entry(R"(ValueType: dword; ValueName: "A"; ValueData: "1")"),
                    Entry(R"(ValueType: dword; ValueName: "B"; ValueData: "$10")"),
                    R"(Root: HKCU64; Subkey: "Software\Other\"; ValueType: dword; ValueName: "C"; ValueData: "-1")"},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"("A"=dword:00000001)", R"("B"=dword:00000010)", "",
                    R"([HKEY_CURRENT_USER\Software\Other])", R"("C"=dword:FFFFFFFF)"}},
        ExportCase{"NumbersThatAreNot",
                   {Entry(R"(ValueType: dword; ValueName: "A"; ValueData: "{code:X}")"),
                    Entry(R"(ValueType: qword; ValueName: "B"; ValueData: "many")")},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"("A"=dword:{code:X})", R"("B"=hex(b):many)"}},
        ExportCase{"QwordBinaryAndStrings",
                   {Entry(R"(ValueType: qword; ValueName: "Q"; ValueData: "258")"),
                    Entry(R"(ValueType: binary; ValueName: "B"; ValueData: "01 02 03")"),
                    Entry(R"(ValueType: expandsz; ValueName: "E"; ValueData: "%PATH%")"),
                    Entry(R"(ValueType: multisz; ValueName: "M"; ValueData: "ab")"),
                    Entry(R"(ValueType: expandsz; ValueName: "H"; ValueData: "01 02 03")"),
                    Entry(R"(ValueType: expandsz; ValueName: "T"; ValueData: "01 0203")"),
                    Entry(R"(ValueType: multisz; ValueName: "S"; ValueData: "01")")},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"("Q"=hex(b):02,01,00,00,00,00,00,00)",
                    R"("B"=hex:01,02,03)", R"("E"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00)",
                    R"("M"=hex(7):61,00,62,00,00,00,00,00)", R"("H"=hex(2):01,02,03)",
                    R"("T"=hex(2):30,00,31,00,20,00,30,00,32,00,30,00,33,00,00,00)",
                    R"("S"=hex(7):30,00,31,00,00,00,00,00)"}},
        ExportCase{"DefaultValueAndQuotes",
                   {Entry(R"(ValueType: string; ValueName: ""; ValueData: "x")"),
                    Entry(R"(ValueType: string; ValueName: "a""b"; ValueData: "say ""hi"" \now\\")"),
                    Entry(R"(ValueType: string; ValueName: "one""two""three"; ValueData: "C:\x\")")},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"(""="x")", R"("a""b"="say \"hi\" \\now\\")",
                    R"("one\"two\"three"="C:\\x\\")"}},
        ExportCase{"KeyOnlyAndNone",
                   {Entry("Flags: uninsdeletekey"), Entry(R"(ValueType: none; ValueName: "x"; ValueData: "y")"),
                    R"(Root: HKA; Subkey: "Software\X"; ValueType: string; ValueName: "v"; ValueData: "d")",
                    R"(Root: HKCR; Subkey: ""; ValueType: string; ValueName: "v"; ValueData: "d")"},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", "", R"([HKEY_LOCAL_MACHINE\Software\X])",
                    R"("v"="d")", "", "[HKEY_CLASSES_ROOT]", R"("v"="d")"}},
        // HKA is the machine's keys for an installer that runs as administrator (the
        // default), the user's for one that asks for the lowest rights.
        ExportCase{"AutoRootAsAdministrator",
                   {R"(Root: HKA; Subkey: "Software\X"; ValueType: string; ValueName: "v"; ValueData: "d")",
                    R"(Root: HKA64; Subkey: "Software\Y"; ValueType: string; ValueName: "v"; ValueData: "d")"},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\X])", R"("v"="d")", "", R"([HKEY_LOCAL_MACHINE\Software\Y])",
                    R"("v"="d")"},
                   false, "admin"},
        ExportCase{"AutoRootAsUser",
                   {R"(Root: hka32; Subkey: "Software\X"; ValueType: string; ValueName: "v"; ValueData: "d")",
                    R"(Root: HKLM; Subkey: "Software\X"; ValueType: string; ValueName: "v"; ValueData: "d")"},
                   {"", R"([HKEY_CURRENT_USER\Software\X])", R"("v"="d")", "", R"([HKEY_LOCAL_MACHINE\Software\X])",
                    R"("v"="d")"},
                   false, "lowest"},
        // Bytes as the compiler reads binary data, in upper-case hex throughout; text that
        // is not in that form gives its own bytes. {break} separates the strings of a
        // multi-string; strings are UTF-16LE.
        ExportCase{"BytesAndBreaks",
                   {Entry(R"(ValueType: binary; ValueName: "B"; ValueData: "01 02 03 FE ff")"),
                    Entry(R"(ValueType: binary; ValueName: "C"; ValueData: "01  0a")"),
                    Entry(R"(ValueType: binary; ValueName: "N"; ValueData: "1 2")"),
                    Entry(R"(ValueType: dword; ValueName: "D"; ValueData: "$FE")"),
                    Entry(R"(ValueType: multisz; ValueName: "M"; ValueData: "a{break}b")"),
                    Entry(R"(ValueType: multisz; ValueName: "L"; ValueData: "a{break}")"),
                    Entry("ValueType: expandsz; ValueName: \"E\"; ValueData: \"\xC3\xA9\xE2\x82\xAC\""),
                    Entry(R"(ValueType: expandsz; ValueName: "H"; ValueData: "01 AB 03")")},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", R"("B"=hex:01,02,03,FE,FF)", R"("C"=hex:01,0A)",
                    R"("N"=hex:31,20,32)", R"("D"=dword:000000FE)", R"("M"=hex(7):61,00,00,00,62,00,00,00,00,00)",
                    R"("L"=hex(7):61,00,00,00,00,00)", R"("E"=hex(2):E9,00,AC,20,00,00)", R"("H"=hex(2):01,AB,03)"}},
        ExportCase{"CustomMessagesAndBraces",
                   {Entry(R"(ValueType: string; ValueName: "{cm:Direct,!}"; ValueData: "{cm:Lang}")"),
                    R"(Root: HKCU; Subkey: "Software\{{x%7D"; ValueType: string; ValueName: "v"; ValueData: "%7Bapp%7D")"},
                   {"", R"([HKEY_LOCAL_MACHINE\Software\My App])", ";en-{cm:Lang}=English text",
                    ";de-{cm:Lang}=Deutsch", R"("Msg!"="{cm:Lang}")", "", R"([HKEY_CURRENT_USER\Software\{x}])",
                    R"("v"="/out/{app}")"}},
        ExportCase{"RegistryDefaultInSubkey",
                   {R"(Root: HKCU; Subkey: "Software\{reg:HKCU\X,Y|Dflt}"; ValueType: string; ValueName: "v"; ValueData: "d")"},
                   {"", R"([HKEY_CURRENT_USER\Software\Dflt])", R"("v"="d")"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Wrapping of long hex lists: a line ending in a backslash continues on the next line, which
// starts with two blanks.
TEST(RegistryValues, LongByteListsWrap) {
  // 30 bytes after a one-letter name: the first line ends after the 23rd byte, the next
  // lines hold 24 bytes each after two blanks.
  auto bytes = [](int count) {
    // Builds count pairs "AB" separated by single blanks, the form in which binary data is read.
    std::string data;
    for (int i = 0; i < count; ++i) data += (i ? " " : "") + std::string("AB");
    return data;
  };
  const auto lines = RegValueLines("N", "binary", bytes(30));
  ASSERT_EQ(lines.size(), 2u);
  std::string first = "\"N\"=hex:";
  for (int i = 0; i < 23; ++i) first += "AB,";
  EXPECT_EQ(lines[0], first + "\\");
  // The line is 78 characters: 3 for the quoted name, 1 for "=", 4 for "hex:", 69 for 23 "AB,"
  // groups and 1 for the backslash.
  EXPECT_EQ(lines[0].size(), 3u + 1 + 4 + 69 + 1);
  EXPECT_EQ(lines[1], "  AB,AB,AB,AB,AB,AB,AB");
  // Just within 80 characters nothing is cut.
  EXPECT_EQ(RegValueLines("NN", "binary", bytes(24)).front().size(), 80u);
  EXPECT_EQ(RegValueLines("NN", "binary", bytes(24)).size(), 1u);
  // One more byte passes 80 characters and forces a second line.
  EXPECT_EQ(RegValueLines("NN", "binary", bytes(25)).size(), 2u);
  // A type name it does not handle, here "sz", gives no lines at all.
  EXPECT_TRUE(RegValueLines("N", "sz", "x").empty());
}

// Compares the whole demo script with a stored .reg file, first as view text and then as the file
// actually written.
TEST(RegistryExport, DemoScriptMatchesTheFixtureByteForByte) {
  test::TempFolder folder;
  ScriptState state = test::StateOf(test::DemoScriptLines());
  // The demo script's languages; the custom messages in the fixture are expanded per language.
  state.LanguageNames = "en;ru;";
  DumpInputs inputs{"/out/", false, test::ContextOf(state)};
  const std::string expected = test::ReadWholeFile(std::string(TAVRIX_TEST_DATA_DIR) + "/script/demo_dump.reg");
  EXPECT_EQ(RegistryViewText(state.Lines, inputs), expected);

  // Only the folder changes for the write; the same context is kept.
  inputs.folder = folder.Path();
  const RegistryDumpResult result = ExportRegistry(state.Lines, inputs);
  EXPECT_TRUE(result.written) << result.error;
  // The written file relocates into the real folder; only that text differs.
  std::string withFolder = expected;
  // Replaces the first "/out/{app}" (10 characters) with the real temporary folder followed by
  // "{app}".
  withFolder.replace(withFolder.find("/out/{app}"), 10, folder.Path() + "{app}");
  EXPECT_EQ(test::ReadWholeFile(folder.Path() + "dump.reg"), withFolder);
}

// Three scripts with no registry entries: no [Registry] section, the header alone, and an entry
// cut off by a blank line. Each gives empty view text and no written file.
TEST(RegistryExport, NothingToWrite) {
  test::TempFolder folder;
  DumpInputs inputs{folder.Path(), false, {}};
  // In the third script the blank line right after the header ends the section, so the Root entry
  // is never read.
  const Lines cases[] = {{"[Setup]", "AppName=x"}, {"[Registry]"}, {"[Registry]", "", R"(Root: HKCU; Subkey: "X")"}};
  for (const auto& script : cases) {
    EXPECT_EQ(RegistryViewText(script, inputs), "");
    EXPECT_FALSE(ExportRegistry(script, inputs).written);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Dir() / "dump.reg"));
}

// The text must split into exactly five lines: the header, a blank, the blank before the key, the
// key, and the value.
TEST(RegistryExport, NoValueStartsALineOfItsOwn) {
  // A registry value read for {reg:} may hold line ends; the file keeps them inside the line.
  ConstantContext constants;
  // Every {reg:} lookup returns the same text, holding a quote, CRLF line ends, a bracketed key
  // line and a value line.
  constants.readRegistry = [](const std::string&, const std::string&, const std::string&) {
    return std::optional<std::string>("x\"\r\n[HKEY_LOCAL_MACHINE\\Evil]\r\n\"Run\"=\"evil");
  };
  const Lines script = {"[Registry]",
                        R"(Root: HKCU; Subkey: "S"; ValueType: string; ValueName: "v"; ValueData: "{reg:HKCU\A,B}")"};
  const std::string text = RegistryViewText(script, {"/out/", false, constants});
  const Lines lines = SplitLines(text);
  ASSERT_EQ(lines.size(), 5u) << text;
  EXPECT_EQ(lines[4].rfind("\"v\"=", 0), 0u);
}

// An existing symbolic link at the dump path must make the export fail with an error and leave the
// file it points to unchanged.
TEST(RegistryExport, PlantedLinkIsNotFollowed) {
  test::TempFolder folder;
  const auto target = folder.Dir() / "victim.txt";
  std::ofstream(target) << "keep";
  std::filesystem::create_directories(folder.Dir() / "out");
  std::filesystem::create_symlink(target, folder.Dir() / "out" / "dump.reg");
  const Lines script = {"[Registry]", R"(Root: HKCU; Subkey: "S"; ValueType: string; ValueName: "v"; ValueData: "d")"};
  // The folder is passed with a trailing "/", because the code appends "dump.reg" to it directly.
  const RegistryDumpResult result = ExportRegistry(script, {(folder.Dir() / "out").string() + "/", false, {}});
  EXPECT_FALSE(result.written);
  EXPECT_NE(result.error, "");
  EXPECT_EQ(test::ReadWholeFile(target.string()), "keep");
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

// The folder name loses its surrounding backslashes and is joined with one "/". "-none-", an empty
// name or backslashes alone give the destination by itself, and every result ends in "/".
TEST(DumpViewFolder, JoinsDestinationAndFolderName) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"/home/u/out", "\\My App", "/home/u/out/My App/"},
      {"/home/u/out/", "My App\\", "/home/u/out/My App/"},
      {"/o/", "-none-", "/o/"},
      {"/o", "\\\\", "/o/"},
      {"/o", "\\", "/o/"},
      {"/o", "", "/o/"}};
  // The name is streamed on failure to show which row failed.
  for (const auto& [destination, name, folder] : cases) EXPECT_EQ(DumpViewFolder(destination, name), folder) << name;
}

}  // namespace
}  // namespace tavrix
