// Extraction and testing by the stand-in: what lands where, with which bytes and dates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

struct ExtractCase {
  const char* name;
  const char* tail;  // <W> is the scratch folder (with a trailing slash), <S> the samples
  // These are written into the scratch folder before the run, so a tail can name them as
  // @"<W>name".
  std::vector<std::pair<std::string, std::string>> listFiles;  // name in <W>, content
  // The text only has to occur somewhere in the file, so one path may appear in several pairs,
  // each checking a different part of it.
  std::vector<std::pair<std::string, std::string>> written;    // path below <W>, text it holds
  // Checked with fs::exists, so a folder counts as well as a file. For example, "{app}" in
  // ScriptAlone shows that nothing but the script came out.
  std::vector<std::string> notWritten;
  // Each text is searched anywhere in the whole output on its own, so the order between entries is
  // not checked.
  std::vector<std::string> printed;
};

// Lets GoogleTest name a failing row by its `name` instead of dumping the struct's bytes.
void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

class Extraction : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extraction, WritesTheChosenFiles) {
  const auto& c = GetParam();
  TempFolder work;
  // The list files must exist before the run, because the tail refers to them by path.
  for (const auto& [name, content] : c.listFiles) WriteFile(work.Dir() / name, content);
  // Expand fills <W> with the scratch folder, which ends in a slash, so "<W>out/" becomes a folder
  // inside it.
  const auto run = RunStandIn(Expand(c.tail, work.Path()));
  // Zero is expected even for the test-only row, because testing that finds no damage is a
  // success.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const auto& [path, text] : c.written) {
    // ASSERT ends this row at a missing file, so ReadFile is never asked to read a path that is
    // absent.
    ASSERT_TRUE(fs::is_regular_file(work.Dir() / path)) << path << "\n" << run.output;
    EXPECT_NE(ReadFile(work.Dir() / path).find(text), std::string::npos) << path;
  }
  for (const auto& path : c.notWritten) EXPECT_FALSE(fs::exists(work.Dir() / path)) << path;
  for (const auto& text : c.printed) EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
}

// Masks and names in a list file match without regard to letter case. -c strips the given folder
// from the front of stored paths, so "embedded\English.isl" lands as LSL/English.isl with no
// embedded folder. -e drops every path, so both DLLs from {sys} and {tmp} land side by side.
const ExtractCase kExtractions[] = {
    {"ScriptAlone", R"( -x -m -a -y -d"<W>" "<S>demo.exe" install_script.iss)", {},
     {{"install_script.iss", ";InnoSetupVersion=5.5.0\r\n\r\n[Setup]\r\n"},
      {"install_script.iss", "Source: \"{app}\\readme_en.txt\"; DestDir: \"{app}\"; DestName: \"readme.txt\""},
      // The Russian custom messages stay in code page 1251: "Демо".
      {"install_script.iss", "ru.ShortName=\xC4\xE5\xEC\xEE\r\n"}},
     {"{app}", "embedded"},
     {"; Version detected: 5500\n#11 install_script.iss\n"}},
    {"UnicodeScriptSaysSo", R"( -x -a -y -d"<W>" "<S>split-0.bin" install_script.iss)", {},
     {{"install_script.iss", ";InnoSetupVersion=6.0.2 (Unicode)\r\n"}}, {}, {}},
    {"EverythingWithEmbeddedFiles", R"( -x -m -a -y -d"<W>" "<S>demo.exe")", {},
     {{"{app}/DemoApp.exe", "demo program"},
      {"{app}/docs/license.txt", "free to use"},
      {"{sys}/demohelper.dll", "system folder"},
      {"embedded/CompiledCode.bin", "IFPS"},
      {"embedded/Russian.isl", "LanguageID=$0419\r\nLanguageCodePage=1251"},
      {"embedded/English.isl", "[LangOptions]"}},
     {},
     {"#1 {app}\\DemoApp.exe\n", "#10 {app}\\docs\\license.txt\n", "#14 embedded\\Russian.isl\n"}},
    {"ListFileWithMasksWithoutLetterCase", R"( -x -a -y -d"<W>out/" "<S>demo.exe" @"<W>FilesList.txt")",
     {{"FilesList.txt", "{APP}\\README_en.TXT\r\n{app}\\docs\\*\r\n"}},
     {{"out/{app}/readme_en.txt", "Thank you"}, {"out/{app}/docs/manual.txt", "Manual"}},
     {"out/{app}/DemoApp.exe", "out/{app}/readme_ru.txt", "out/install_script.iss"},
     {}},
    {"LanguageFilesBelowTheirFolder",
     R"( -x -m -a -y -d"<W>LSL/" "<S>demo.exe" -c"embedded\" @"<W>LSList.txt")",
     {{"LSList.txt", "English.isl\r\nRussian.isl\r\n"}},
     {{"LSL/English.isl", "LanguageID=$0409"}, {"LSL/Russian.isl", "LanguageCodePage=1251"}},
     {"LSL/embedded", "LSL/CompiledCode.bin"},
     {}},
    {"CompiledCode", R"( -x -m -a -y -d"<W>" "<S>demo.exe" -cembedded CompiledCode.bin)", {},
     {{"CompiledCode.bin", "IFPS"}}, {"embedded", "English.isl"}, {}},
    {"OneFileOfAFolderByItsWholePath",
     R"( -x -a -y -d"<W>" "<S>demo.exe" -c"{app}\docs" "{app}\docs\manual.txt")", {},
     {{"manual.txt", "Manual"}}, {"{app}", "license.txt"}, {}},
    {"WithoutPaths", R"( -e -a -y -d"<W>" "<S>demo.exe" *.dll)", {},
     {{"demohelper.dll", "helper"}, {"setuphelper.dll", "setup-time"}}, {"{sys}", "{tmp}"}, {}},
    {"SlicesAreReadInTurn", R"( -x -a -y -d"<W>" "<S>split-0.bin")", {},
     {{"{app}/bin/app.exe", "bin/app.exe line 29"}, {"{app}/readme.txt", "readme.txt line 0"}},
     {},
     {"Reading slice " TAVRIX_SAMPLES_DIR "/split-1.bin\n", "Reading slice " TAVRIX_SAMPLES_DIR "/split-3.bin\n"}},
    {"EncryptedFilesWithThePassword",
     R"( -x -a -p"tavrix-sample" -y -b -d"<W>" "<S>encrypted.exe")", {},
     {{"{app}/secret/plans.txt", "secret plans"}, {"{app}/licence.key", "KEY-1234"}, {"{app}/public.txt", "Anyone"}},
     {},
     {}},
    {"BundledInstallersComeOutWhole", R"( -x -a -y -d"<W>" "<S>bundle.exe" {app}\setups\*)", {},
     {{"{app}/setups/tool-setup.exe", "Inno Setup Setup Data (5.5.0) (u)"},
      {"{app}/setups/data-0.bin", "Inno Setup Setup Data (5.5.0)"}},
     {"{app}/readme.txt"},
     {}},
    {"TestWritesNothing", R"( -x -a -t -b -d"<W>" "<S>split-0.bin")", {}, {}, {"{app}", "install_script.iss"},
     {"#6 {app}\\readme.txt\n", "Reading slice "}},
};

// The row name becomes the test name, so every name must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(StandIn, Extraction, ::testing::ValuesIn(kExtractions),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored time is read back from st_mtime and formatted in local time to the minute, so the
// expected text depends on how the local zone converts it.
TEST(ExtractionDates, FilesCarryTheirListedDates) {
  TempFolder work;
  const auto run = RunStandIn(Expand(R"( -x -a -y -d"<W>" "<S>demo.exe" {app}\DemoApp.exe)", work.Path()));
  struct stat st {};
  ASSERT_EQ(stat((work.Dir() / "{app}/DemoApp.exe").c_str(), &st), 0) << run.output;
  const std::time_t t = st.st_mtime;
  char text[32];
  std::strftime(text, sizeof text, "%Y.%m.%d %H:%M", std::localtime(&t));
  EXPECT_STREQ(text, "2015.09.30 05:32");
}

// Without -y and with -b the existing file must survive. The second run adds -y and must replace
// it with the packaged text.
TEST(ExtractionOverwrite, ExistingFilesAreKeptWithoutY) {
  TempFolder work;
  fs::create_directories(work.Dir() / "{app}");
  WriteFile(work.Dir() / "{app}/license.txt", "mine");
  RunStandIn(Expand(R"( -x -b -d"<W>" "<S>demo.exe" {app}\license.txt)", work.Path()));
  EXPECT_EQ(ReadFile(work.Dir() / "{app}/license.txt"), "mine");
  RunStandIn(Expand(R"( -x -y -b -d"<W>" "<S>demo.exe" {app}\license.txt)", work.Path()));
  EXPECT_NE(ReadFile(work.Dir() / "{app}/license.txt").find("free to use"), std::string::npos);
}

// Without -b the program asks before overwriting, and the piped "y" answers it. The shell's status
// is that of the last command in the pipeline, so the check sees the unpacker's exit code.
TEST(ExtractionOverwrite, AnsweringYesReplacesTheFile) {
  TempFolder work;
  fs::create_directories(work.Dir() / "{app}");
  WriteFile(work.Dir() / "{app}/license.txt", "mine");
  const std::string command = "echo y | '" TAVRIX_BIN_DIR "/innounp.exe' -x '-d" + work.Path() + "' '" +
                              Sample("demo.exe") + "' '{app}\\license.txt' > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(ReadFile(work.Dir() / "{app}/license.txt").find("free to use"), std::string::npos);
}

}  // namespace
