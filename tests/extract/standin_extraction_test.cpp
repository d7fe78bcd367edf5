// The job's logic around a real run of the stand-in unpacker on the demo installer and on
// packages of look-alike names: the plan's list file and command, the run, then the renames.
// Checks the files byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "contents/listing_parser.h"
#include "contents/type_icon_index.h"
#include "extract/extraction_finish.h"
#include "extract/extraction_job.h"
#include "extract_fixture.h"
#include "platform/child_process.h"
#include "support/port_recorders.h"
#include "unpacker/command_lines.h"
#include "unpacker/unpacker_command.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;

// The samples' source folder of this checkout.
std::string SourceSamples() {
  // TAVRIX_SOURCE_DIR is set at build time to the checkout's root.
  return std::string(TAVRIX_SOURCE_DIR) + "/samples";
}

// Stands in for the runner: the whole output, or "" when the run did not end in time.
std::string RunUnpackerToEnd(const std::string& command) {
  platform::ChildProcess child;
  // TAVRIX_BIN_DIR is passed as the program's folder; if the child cannot start, the empty result
  // fails the caller's "#" check.
  if (!child.Start(UnpackerArguments(command, "innounp.exe", std::string(TAVRIX_BIN_DIR) + "/", ""))) return {};
  std::string output;
  char buffer[4096];
  // One minute in all; a run still going then counts as not ended.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool running = true;
  // The loop goes on after the child exits while bytes remain, so the last output is not lost.
  while ((running || child.BytesAvailable() > 0) && std::chrono::steady_clock::now() < deadline) {
    std::size_t n = child.Read(buffer, sizeof buffer);
    output.append(buffer, n);
    // The running flag is refreshed only when a read returned nothing; the 1 ms sleep keeps the
    // loop from spinning.
    if (n == 0 && (running = child.IsRunning())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // If the deadline passed with the child still running, the partial output is dropped.
  return running ? std::string() : output;
}

// Every file below folder, relative, with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  // Only regular files are kept, so an empty folder neither adds nor misses an entry.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = test::ReadFile(entry.path().string());
  return files;
}

// A file of a sample's source folder, e.g. SampleFile("demo", "{app}/license.txt").
std::string SampleFile(const std::string& sample, const std::string& path) {
  return test::ReadFile(SourceSamples() + "/" + sample + "/files/" + path);
}
// Shorthand for files of the demo sample.
std::string Demo(const std::string& path) { return SampleFile("demo", path); }

// selected holds row indexes into the three-row list the test fills.
struct Case {
  const char* name;
  ExtractMode mode;
  std::string language;  // empty: no language option
  std::vector<std::size_t> selected;
  std::map<std::string, std::string> expected;  // relative path -> sample file
};

class DemoExtraction : public ::testing::TestWithParam<Case> {};

TEST_P(DemoExtraction, GivesExactlyTheListedFiles) {
  const Case& c = GetParam();
  test::TempFolder root;
  // The work folder exists before the list is written into it.
  std::filesystem::create_directories(root / "W");
  ExtractionJobInput input;
  input.folder = root / "F/";
  input.installer = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
  input.workFolder = root / "W/";
  input.unpacker = "innounp.exe";
  input.noneText = "-none-";
  input.options.mode = c.mode;
  // An empty language means the option is not chosen at all.
  input.options.languageOptionChosen = !c.language.empty();
  input.options.language = c.language;
  FileList list;
  // Rows 0, 1 and 2; the Selected case's {2, 1} picks demohelper.dll and manual.txt, as its
  // expected files show.
  test::Fill(list, {{"{app}\\", "DemoApp.exe", 1}, {"{app}\\docs\\", "manual.txt", 1}, {"{sys}\\", "demohelper.dll", 1}});

  ScriptLines script;
  {
    std::string text = test::ReadFile(SourceSamples() + "/demo/install_script.iss");
    std::size_t start = 0;
    // The script is split at LF with a trailing CR dropped. With <=, a text "a\n" of size 2 gives
    // "a", then at start 2 find fails and "" is pushed, then start becomes 3 and the loop ends.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      script.push_back(line);
      start = end + 1;
    }
  }
  LanguageTexts texts;
  test::MessageRecorder messages;
  BeginResult begin = BeginExtraction(input, script, list, c.selected, "UTF-8", texts, messages);
  ASSERT_TRUE(begin.plan.command);
  FinishInput finish;
  finish.folder = input.folder;
  finish.mode = c.mode;
  // The unpacker really runs, with the command the plan built.
  finish.output = RunUnpackerToEnd(*begin.plan.command);
  // Extracted-file lines start with "#", so output without one means the run failed or timed out;
  // the command and output are printed to show why.
  ASSERT_NE(finish.output.find("#"), std::string::npos) << *begin.plan.command << "\n" << finish.output;
  FinishResult result = FinishExtraction(begin.plan, finish, test::NoDumps(), texts,
                                         {messages, [](const std::string&) {}, {}, {}});
  EndExtraction(input.workFolder, texts, messages);

  std::map<std::string, std::string> expected;
  for (const auto& [path, sample] : c.expected) expected[path] = Demo(sample);
  // The maps must be equal, so a missing file or any extra file fails the case.
  EXPECT_EQ(Files(input.folder), expected);
  EXPECT_TRUE(result.reported);
  EXPECT_TRUE(result.renames.refused.empty());
  // EndExtraction must have removed the list.
  EXPECT_FALSE(test::Exists(root / "W/FilesList.txt"));
}

// readme.txt comes from readme_en.txt, and both license.txt entries come from the same sample
// file.
const std::map<std::string, std::string> kAppEnglish = {
    {"{app}/DemoApp.exe", "{app}/DemoApp.exe"},     {"{app}/readme.txt", "{app}/readme_en.txt"},
    {"{app}/license.txt", "{app}/license.txt"},     {"{app}/docs/license.txt", "{app}/license.txt"},
    {"{app}/docs/manual.txt", "{app}/docs/manual.txt"}, {"{app}/config.ini", "{app}/config.ini"}};

// Entries of b replace those of a, which is how the Russian case swaps in readme_ru.txt.
std::map<std::string, std::string> Plus(std::map<std::string, std::string> a,
                                        const std::map<std::string, std::string>& b) {
  for (const auto& [path, sample] : b) a[path] = sample;
  return a;
}

// The expected files that lie outside {app}.
const std::map<std::string, std::string> kOthers = {
    {"{sys}/demohelper.dll", "{sys}/demohelper.dll"},
    {"{tmp}/setuphelper.dll", "{tmp}/setuphelper.dll"},
    {"{cf}/TavrixDemo/shared.dat", "{cf}/TavrixDemo/shared.dat"}};

std::map<std::string, std::string> WithoutApp(const std::map<std::string, std::string>& files) {
  std::map<std::string, std::string> out;
  // substr(6) drops "{app}/", six characters, so "{app}/docs/manual.txt" becomes "docs/manual.txt"
  // at the folder's root.
  for (const auto& [path, sample] : files) out[path.substr(6)] = sample;
  return out;
}

// Each case is named after Case::name in the test's report.
INSTANTIATE_TEST_SUITE_P(
    Modes, DemoExtraction,
    ::testing::Values(
        Case{"AllFilesEnglish", ExtractMode::All, "en", {}, Plus(kAppEnglish, kOthers)},
        Case{"AllFilesRussian", ExtractMode::All, "ru", {},
             Plus(Plus(kAppEnglish, {{"{app}/readme.txt", "{app}/readme_ru.txt"}}), kOthers)},
        Case{"AppOnlyEnglish", ExtractMode::App, "en", {}, WithoutApp(kAppEnglish)},
        Case{"Selected", ExtractMode::Selected, "", {2, 1},
             {{"{app}/docs/manual.txt", "{app}/docs/manual.txt"}, {"{sys}/demohelper.dll", "{sys}/demohelper.dll"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

TEST(EncryptedExtraction, PasswordInBatchModeExtractsAndItsLackFailsWithoutPrompting) {
  // The empty password checks that the unpacker fails by itself instead of waiting for input.
  for (const std::string password : {"tavrix-sample", ""}) {
    SCOPED_TRACE(password);
    test::TempFolder root;
    ExtractionJobInput input;
    input.folder = root / "F/";
    input.installer = std::string(TAVRIX_SAMPLES_DIR) + "/encrypted.exe";
    // The work folder is the temporary root itself.
    input.workFolder = root.Path();
    input.unpacker = "innounp.exe";
    // The option is on even with an empty password, so the lack of one reaches the unpacker.
    input.options.passwordEnabled = true;
    input.options.password = password;
    FileList list;
    LanguageTexts texts;
    test::MessageRecorder messages;
    BeginResult begin = BeginExtraction(input, {}, list, {}, "UTF-8", texts, messages);
    ASSERT_TRUE(begin.plan.command);
    const std::string output = RunUnpackerToEnd(*begin.plan.command);  // no prompt: it ends by itself
    if (password.empty()) {
      // The unpacker's own message for a missing password.
      EXPECT_NE(output.find("file is encrypted but no password has been specified"), std::string::npos) << output;
    } else {
      EXPECT_EQ(test::ReadFile(input.folder + "{app}/secret/plans.txt"),
                SampleFile("encrypted", "{app}/secret/plans.txt"));
    }
  }
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

// Entries whose names are masks of one another or differ only in letter case: selecting
// some must write exactly those, and leave files of the other names in the folder alone.
const std::vector<std::string> kLookAlikes = {"star*.txt", "starX.txt", "q?.txt", "qq.txt", "Case.txt", "case.txt"};

struct LookAlikeCase {
  const char* name;
  std::vector<std::string> selected;
};

class LookAlikeExtraction : public ::testing::TestWithParam<LookAlikeCase> {};

TEST_P(LookAlikeExtraction, WritesOnlyTheSelectedEntries) {
  test::TempFolder root;
  // Each packed file holds "packed " and its name, so any file written can be traced to its entry.
  for (const std::string& name : kLookAlikes) test::WriteFile(root / "package/files/{app}/" + name, "packed " + name);
  test::WriteFile(root / "package/install_script.iss", "[Setup]\r\nAppName=Look-alikes\r\n");
  // The package description read by tavrix-pack: the version, unicode flag, script and files
  // folder.
  test::WriteFile(root / "package/package.txt", "version=5.5.0\nunicode=yes\nscript=install_script.iss\nfiles=files\n");
  const std::string installer = root / "lookalikes.exe";
  // Paths are single-quoted for the shell, and the packer's output is discarded.
  const std::string pack = "'" + std::string(TAVRIX_BIN_DIR) + "/tavrix-pack' '" + (root / "package/package.txt") +
                           "' '" + installer + "' >/dev/null";
  // std::system returns 0 when the packer succeeded.
  ASSERT_EQ(std::system(pack.c_str()), 0);

  // The list as the open fills it from the unpacker's listing.
  FileList list;
  TypeIconIndex icons;
  // The listing's output fills the list the way opening an installer does.
  FillFileList(RunUnpackerToEnd(*ListingCommand("innounp.exe", installer, false)), list, icons);
  std::vector<std::size_t> rows;
  // Rows are matched by exact path, so "star*.txt" finds only its own row and not starX.txt.
  for (const std::string& name : GetParam().selected)
    for (std::size_t row = 0; row < list.Count(); ++row)
      if (list.Path(row) == "{app}\\" + name) rows.push_back(row);
  // Every selected name must have been found in the listing.
  ASSERT_EQ(rows.size(), GetParam().selected.size());

  ExtractionJobInput input;
  input.folder = root / "F/";
  input.installer = installer;
  input.workFolder = root / "W/";
  input.unpacker = "innounp.exe";
  input.options.mode = ExtractMode::Selected;
  std::filesystem::create_directories(input.workFolder);
  std::map<std::string, std::string> expected;
  // The user's files of every look-alike name; any name not selected must still read "mine"
  // afterwards.
  for (const std::string& name : kLookAlikes) {  // the user's own files of those names
    test::WriteFile(input.folder + "{app}/" + name, "mine");
    expected["{app}/" + name] = "mine";
  }
  // Only the selected names are overwritten with the packed contents.
  for (const std::string& name : GetParam().selected) expected["{app}/" + name] = "packed " + name;

  LanguageTexts texts;
  test::MessageRecorder messages;
  BeginResult begin = BeginExtraction(input, {}, list, rows, "UTF-8", texts, messages);
  ASSERT_TRUE(begin.plan.command);
  const std::string output = RunUnpackerToEnd(*begin.plan.command);
  EndExtraction(input.workFolder, texts, messages);
  // On a mismatch, the command and the unpacker's output are printed.
  EXPECT_EQ(Files(input.folder), expected) << *begin.plan.command << "\n" << output;
}

// The cases pair a mask-like name with a case-only difference, and finally the plain names the
// masks would match.
INSTANTIATE_TEST_SUITE_P(
    Names, LookAlikeExtraction,
    ::testing::Values(LookAlikeCase{"MaskAndUpperCase", {"star*.txt", "Case.txt"}},
                      LookAlikeCase{"QuestionMarkAndLowerCase", {"q?.txt", "case.txt"}},
                      LookAlikeCase{"TheLookAlikes", {"starX.txt", "qq.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrix
