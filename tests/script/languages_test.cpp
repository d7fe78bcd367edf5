/*
 * Checks how language data becomes code pages and how [CustomMessages] are re-encoded. Locale IDs
 * map to default ANSI code pages, [Languages] is read into names, message files and a code page
 * table, and each language file's [LangOptions] yields a code page. ConvertCustomMessages then
 * rewrites prefixed messages. ReadLanguages writes a list file, runs the unpacker through a
 * caller-supplied runner that must leave the files in an LSL folder, resolves their code pages,
 * converts, and leaves neither list file nor folder behind. FakeLanguageUnpacker plays that
 * runner, recording each command and the list file it found.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/locale_code_pages.h"
#include "script/custom_message_conversion.h"
#include "script/language_code_pages.h"
#include "script/language_list.h"
#include "script/literal_code_page.h"
#include "script/read_languages.h"
#include "script_fixture.h"

namespace tavrix {
namespace {

TEST(LocaleCodePages, Table) {
  // IDs without an ANSI code page, zero, and a value wider than 16 bits all give 0.
  const std::pair<std::uint32_t, unsigned> cases[] = {
      {0x0405, 1250}, {0x0415, 1250}, {0x041A, 1250}, {0x0419, 1251}, {0x0422, 1251}, {0x0C1A, 1251},
      {0x0409, 1252}, {0x0407, 1252}, {0x040C, 1252}, {0x0408, 1253}, {0x041F, 1254}, {0x042C, 1254},
      {0x082C, 1251}, {0x040D, 1255}, {0x0401, 1256}, {0x0429, 1256}, {0x0425, 1257}, {0x0426, 1257},
      {0x0427, 1257}, {0x042A, 1258}, {0x041E, 874},  {0x0411, 932},  {0x0804, 936},  {0x1004, 936},
      {0x0412, 949},  {0x0404, 950},  {0x0C04, 950},  {0x042B, 0},    {0x0439, 0},    {0x0000, 0},
      {0x10409, 0}};
  for (const auto& [id, codePage] : cases) EXPECT_EQ(platform::DefaultAnsiCodePage(id), codePage) << std::hex << id;
}

TEST(LanguageList, NamesFilesAndTable) {
  const ScriptLines lines = {
      "; [Languages] in a comment before the real section",
      "[Languages]",
      R"(Name: "english"; MessagesFile: "compiler:Default.isl")",
      "[Languages]",
      R"(Name: "german"; MessagesFile: "compiler:Default.isl,compiler:Languages\German.isl")",
      R"(Name: "russian"; MessagesFile: "Embedded\Russian.isl")",
      R"(Name: "nofile")",
      ""};
  // true asks for the file list. Only the last [Languages] section counts, and a comment
  // mentioning the header is not one. From a comma-separated MessagesFile only the last file is
  // kept, a language without MessagesFile adds a name but no file, and the table's file field
  // drops the folder.
  const LanguageList list = ReadLanguageList(lines, true);
  EXPECT_EQ(list.names, "german;russian;nofile;");  // the last section only
  EXPECT_EQ(list.files, (std::vector<std::string>{R"(compiler:Languages\German.isl)", R"(Embedded\Russian.isl)"}));
  ASSERT_EQ(list.codePages.size(), 2u);
  EXPECT_EQ(list.codePages[1].name, "russian");
  EXPECT_EQ(list.codePages[1].file, "Russian.isl");
  EXPECT_TRUE(ReadLanguageList(lines, false).files.empty());
}

TEST(LanguageCodePages, FromLanguageFiles) {
  // A nonzero LanguageCodePage wins. A zero, missing or non-numeric value falls back to
  // LanguageID's default, read as $hex or decimal (1032 is $0408). 1200, out-of-range values, a
  // key outside [LangOptions] and an empty file give 0.
  const std::pair<ScriptLines, unsigned> cases[] = {
      {{"[LangOptions]", "LanguageCodePage=1251"}, 1251},
      {{"[LangOptions]", "LanguageCodePage=0", "LanguageID=$0419"}, 1251},
      {{"[LangOptions]", "LanguageID=$0411"}, 932},
      {{"[LangOptions]", "LanguageID=1032"}, 1253},
      {{"[LangOptions]", "LanguageCodePage=0", "LanguageID=$042B"}, 0},  // no ANSI code page
      {{"[LangOptions]", "LanguageCodePage=abc", "LanguageID=$0408"}, 1253},
      {{"[LangOptions]", "LanguageCodePage=1200"}, 0},  // UTF-16 is no byte code page
      {{"[LangOptions]", "LanguageCodePage=99999"}, 0},
      {{"[Messages]", "LanguageCodePage=1251"}, 0},
      {{}, 0}};
  for (const auto& [file, codePage] : cases) EXPECT_EQ(LanguageFileCodePage(file), codePage) << ::testing::PrintToString(file);
}

TEST(LanguageCodePages, ListFile) {
  // Each name, the last included, ends with CRLF.
  EXPECT_EQ(LanguageListFileText({"embedded\\A.isl", "B.isl"}), "embedded\\A.isl\r\nB.isl\r\n");
}

TEST(CustomMessageConversion, DemoRussianMessages) {
  const ScriptLines before = test::DemoScriptLines();
  // Each table entry is a name, a file and a code page. Lines keep their count and positions, and
  // the first gains a UTF-8 byte order mark and the converted marker. en messages stay as they are
  // and ru messages are re-encoded from code page 1251.
  const auto converted = ConvertCustomMessages(before, {{"en", "", 1252}, {"ru", "", 1251}});
  ASSERT_TRUE(converted);
  const ScriptLines& lines = *converted;
  ASSERT_EQ(lines.size(), before.size());
  EXPECT_EQ(lines.front(), "\xEF\xBB\xBF[Setup] (CM section converted)");
  EXPECT_EQ(lines[18], "en.LaunchProgram=Launch Tavrix Demo");
  EXPECT_EQ(lines[21], "ru.LaunchProgram=\xD0\x97\xD0\xB0\xD0\xBF\xD1\x83\xD1\x81\xD1\x82\xD0\xB8\xD1\x82\xD1\x8C Tavrix Demo");
  EXPECT_EQ(lines[23], "ru.ShortName=\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE");
}

TEST(CustomMessageConversion, NothingChangesNothing) {
  const ScriptLines lines = {"[Setup]", "[CustomMessages]", "en.A=plain", "ru.B=latin", "other=x"};
  // No value comes back when no line needs re-encoding, as with plain ASCII messages and an
  // unprefixed key.
  EXPECT_FALSE(ConvertCustomMessages(lines, {{"en", "", 1252}, {"ru", "", 1251}}));
  // A prefix that names no language keeps the system code page.
  EXPECT_FALSE(ConvertCustomMessages({"[CustomMessages]", "de.A=\xE4"}, {{"ru", "", 1251}}));
}

// The unpacker's part, played by a fake that writes the language files it was asked for.
struct FakeLanguageUnpacker {
  // Must end with a separator, since file names are appended directly.
  std::string workFolder;
  std::map<std::string, std::string> files;  // name -> contents
  std::vector<std::string> commands;
  std::string listFile;
  std::string output = "Extracting files";
  RunOutcome outcome = RunOutcome::Completed;

  RunResult operator()(const std::string& command) {
    commands.push_back(command);
    // The list file is read during the call, before ReadLanguages removes it, so tests can see
    // what was requested.
    listFile = test::ReadWholeFile(workFolder + "LSList.txt");
    std::filesystem::create_directories(workFolder + "LSL");
    // Every configured file is written whatever the list asked for, in binary so CRLF stays as
    // given.
    for (const auto& [name, text] : files) std::ofstream(workFolder + "LSL/" + name, std::ios::binary) << text;
    RunResult result;
    result.outcome = outcome;
    result.output = output;
    return result;
  }
};

TEST(ReadLanguages, DemoConversion) {
  test::TempFolder work;
  ScriptState state = test::StateOf(test::DemoScriptLines());
  state.CMConversionActive = true;
  FakeLanguageUnpacker fake{work.Path(), {{"English.isl", "[LangOptions]\r\nLanguageID=$0409\r\nLanguageCodePage=0\r\n"},
                                          {"Russian.isl", "[LangOptions]\r\nLanguageCodePage=1251\r\n"}},
                            {}, {}, "Extracting files"};
  std::vector<std::string> statuses;
  // std::ref makes the call fill this fake, so its recorded commands and list file are visible
  // afterwards.
  ReadLanguages(state, {work.Path(), "innounp.exe", "/in/demo.exe"}, std::ref(fake),
                [&statuses](const char* key) { statuses.push_back(key); });
  EXPECT_EQ(state.LanguageNames, "en;ru;");
  EXPECT_TRUE(state.CMSectionConverted);
  EXPECT_EQ(state.ConvertedLines[23], "ru.ShortName=\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE");
  // The script itself keeps the installer's bytes: [Files] names must still match its files.
  EXPECT_EQ(state.Lines, test::DemoScriptLines());
  EXPECT_EQ(fake.listFile, "embedded\\English.isl\r\nembedded\\Russian.isl\r\n");
  EXPECT_EQ(statuses, (std::vector<std::string>{"MainSbt18", "MainSbt19"}));
  EXPECT_FALSE(std::filesystem::exists(work.Dir() / "LSL"));
  EXPECT_FALSE(std::filesystem::exists(work.Dir() / "LSList.txt"));
}

TEST(ReadLanguages, FailuresLeaveTheScript) {
  struct Case {
    const char* name;
    bool active;
    RunOutcome outcome;
    std::string output;
    std::map<std::string, std::string> files;
    std::size_t runs;
  };
  // Only a disabled conversion skips the run. A failed or stopped run, output that is only
  // whitespace, a missing file and a file whose code page resolves to 0 all leave the names read,
  // the script unchanged and CMSectionConverted false.
  const Case cases[] = {
      {"ConversionOff", false, RunOutcome::Completed, "ok", {{"Russian.isl", "[LangOptions]\nLanguageCodePage=1251"}}, 0},
      {"UnpackerFailed", true, RunOutcome::Failed, "Extracting files", {{"Russian.isl", "[LangOptions]\nLanguageCodePage=1251"}}, 1},
      {"UnpackerStopped", true, RunOutcome::Stopped, "Extracting files", {{"Russian.isl", "[LangOptions]\nLanguageCodePage=1251"}}, 1},
      {"NoOutput", true, RunOutcome::Completed, " \r\n", {{"Russian.isl", "[LangOptions]\nLanguageCodePage=1251"}}, 1},
      {"FileMissing", true, RunOutcome::Completed, "ok", {}, 1},
      {"NoCodePage", true, RunOutcome::Completed, "ok", {{"Russian.isl", "[LangOptions]\nLanguageID=$042B"}}, 1},
  };
  for (const auto& c : cases) {
    test::TempFolder work;
    ScriptState state = test::StateOf(test::DemoScriptLines());
    const ScriptLines before = state.Lines;
    state.CMConversionActive = c.active;
    // Fields in order: workFolder, files, commands, listFile, output, outcome.
    FakeLanguageUnpacker fake{work.Path(), c.files, {}, {}, c.output, c.outcome};
    ReadLanguages(state, {work.Path(), "innounp.exe", "/in/demo.exe"}, std::ref(fake));
    EXPECT_EQ(state.LanguageNames, "en;ru;") << c.name;
    EXPECT_EQ(fake.commands.size(), c.runs) << c.name;
    EXPECT_FALSE(state.CMSectionConverted) << c.name;
    EXPECT_EQ(state.Lines, before) << c.name;
  }
}

// The [Code] literals' code page: the user's choice without a run, else the first
// language's messages file alone, else none.
TEST(LiteralCodePage, ChoiceThenFirstLanguage) {
  struct Case {
    const char* name;
    unsigned chosen;
    ScriptLines script;
    std::size_t runs;
    std::string listFile;
    unsigned codePage;
  };
  // A nonzero choice returns without a run, otherwise only the first language's file is requested,
  // and a script without [Languages] gives 0 without a run.
  const Case cases[] = {
      {"chosen", 866, test::DemoScriptLines(), 0, "", 866},
      {"first language", 0, test::DemoScriptLines(), 1, "embedded\\English.isl\r\n", 1252},
      {"Russian first", 0, {"[Languages]", R"(Name: "ru"; MessagesFile: "embedded\Russian.isl")",
                              R"(Name: "en"; MessagesFile: "embedded\English.isl")"}, 1,
       "embedded\\Russian.isl\r\n", 1251},
      {"no languages", 0, {"[Setup]", "AppName=x"}, 0, "", 0},
  };
  for (const auto& c : cases) {
    test::TempFolder work;
    FakeLanguageUnpacker fake{work.Path(), {{"English.isl", "[LangOptions]\r\nLanguageID=$0409\r\n"},
                                            {"Russian.isl", "[LangOptions]\r\nLanguageCodePage=1251\r\n"}},
                              {}, {}, "Extracting files"};
    EXPECT_EQ(LiteralCodePage(c.chosen, c.script, {work.Path(), "innounp.exe", "/in/demo.exe"}, std::ref(fake)),
              c.codePage) << c.name;
    EXPECT_EQ(fake.commands.size(), c.runs) << c.name;
    EXPECT_EQ(fake.listFile, c.listFile) << c.name;
  }
  // The setting is trimmed and must be a plain number; a named form such as CP1251, empty text and
  // 70000 give 0.
  const std::pair<const char*, unsigned> settings[] = {{"1251", 1251}, {" 932 ", 932}, {"", 0}, {"CP1251", 0}, {"70000", 0}};
  for (const auto& [text, codePage] : settings) EXPECT_EQ(ChosenCodePage(text), codePage) << text;
}

TEST(ReadLanguages, LanguageFileNamesCannotLeaveTheFolder) {
  test::TempFolder work;
  std::filesystem::create_directories(work.Dir() / "outside");
  std::ofstream(work.Dir() / "outside" / "evil.isl") << "[LangOptions]\nLanguageCodePage=1251\n";
  std::vector<LanguageCodePage> table = {{"ru", "..\\outside\\evil.isl", 0}, {"uk", "../outside/evil.isl", 0}};
  std::filesystem::create_directories(work.Dir() / "LSL");
  // Entries whose file names climb out of the given folder, with either separator, are dropped
  // rather than read, so the table ends empty even though evil.isl exists.
  ResolveCodePages(table, work.Path() + "LSL/");
  EXPECT_TRUE(table.empty());
}

}  // namespace
}  // namespace tavrix
