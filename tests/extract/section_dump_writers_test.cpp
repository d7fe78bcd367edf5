// The job's section dumps over a loaded script: what they write, what they refuse, and
// how a file that cannot be written reaches the job.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <map>

#include "extract/extraction_finish.h"
#include "extract/section_dump_writers.h"
#include "extract_fixture.h"
#include "support/port_recorders.h"

namespace tavrix {
namespace {

ScriptState Script(std::vector<std::string> lines) {
  ScriptState script;
  script.Lines = std::move(lines);
  return script;
}

TEST(SectionDumpWriters, WriteIntoTheFolderAndReportRefusedIniNames) {
  test::TempFolder root;
  const std::string folder = root / "F/";
  std::filesystem::create_directories(folder);
  const ScriptState script = Script({
      "[Registry]",
      R"(Root: HKCU; Subkey: "Software\Demo"; ValueType: string; ValueName: "Path"; ValueData: "{app}")",
      "[INI]",
      R"(Filename: "..\..\evil.ini"; Section: "S"; Key: "K"; String: "V")",
      R"(Filename: "{app}\good.ini"; Section: "S"; Key: "K"; String: "V")",
  });
  SectionDumps dumps = ScriptSectionDumps(script, {}, {});
  EXPECT_TRUE(dumps.registry(folder).written);
  EXPECT_NE(test::ReadFile(folder + "dump.reg").find("\"Path\"="), std::string::npos);
  EXPECT_TRUE(dumps.ini(folder).written);
  EXPECT_FALSE(test::Exists(root / "evil.ini"));
  ASSERT_EQ(dumps.refused->size(), 1u);
  EXPECT_NE(dumps.refused->front().find("evil.ini"), std::string::npos);
  // Until the program can decompile, the [Code] dump writes nothing.
  EXPECT_FALSE(dumps.code(folder).written);
  EXPECT_FALSE(test::Exists(folder + "code.txt"));
}

TEST(SectionDumpWriters, AFileThatCannotBeWrittenGivesThatDumpsMessageWithTheReason) {
  test::TempFolder root;
  const std::string folder = root / "F/";
  std::filesystem::create_directories(folder + "dump.reg");  // a folder where the file goes
  const ScriptState script = Script({"[Registry]", R"(Root: HKCU; Subkey: "Software\Demo"; ValueType: string; ValueName: "A"; ValueData: "b")"});
  ExtractionPlan plan;
  FinishInput input;
  input.folder = folder;
  input.output = "#1 {app}\\a.txt\n";
  input.dumpRegistry = true;
  input.script = &script;
  LanguageTexts texts;
  test::MessageRecorder messages;
  FinishResult result = FinishExtraction(plan, input, ScriptSectionDumps(script, {}, {}), texts,
                                         {messages, [](const std::string&) {}, {}, {}});
  ASSERT_EQ(messages.shown.size(), 2u);
  const std::string& failure = messages.shown[0].text;
  const std::string heading = texts.Get("Msg12") + "\r\n\r\n";
  EXPECT_EQ(failure.rfind(heading, 0), 0u) << failure;
  EXPECT_GT(failure.size(), heading.size()) << "the reason is lost";
  EXPECT_TRUE(result.reported);
  EXPECT_EQ(messages.shown[1].text.find(texts.Get("Msg11")), std::string::npos);
}

// Files may grow to `bytes` while it lives: a longer write fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the test
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

// Every entry below folder with its contents ("/" for a folder; a long one by its size).
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = std::filesystem::relative(entry.path(), folder).string();
    const std::string text = entry.is_directory() ? "/" : test::ReadFile(entry.path());
    tree[path] = text.size() > 40 ? std::to_string(text.size()) + " bytes" : text;
  }
  return tree;
}

// A dump whose write fails part-way (a full disk) leaves nothing of itself: no empty or
// partial file, not the INI files it wrote before, not the folders it made, and the file
// that lay under its name before stays as it was. The extracted files stay too.
TEST(SectionDumpWriters, AFailedWriteLeavesNothingOfTheDump) {
  constexpr rlim_t kLimit = 4096;
  const std::string big(3 * kLimit, 'x');
  struct Case {
    const char* name;
    const char* failureKey;
    const char* before;  // a file under the dump's name before the run, or empty
  };
  const Case cases[] = {
      {"registry", "Msg12", ""},
      {"registry", "Msg12", "dump.reg"},
      {"code", "Msg14", ""},
      {"code", "Msg14", "code.txt"},
      {"ini", "Msg16", ""},
      {"ini", "Msg16", "{dumpedinifiles}/{app}/big.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.before);
    test::TempFolder root;
    const std::string folder = root / "F/";
    test::WriteFile(folder + "{app}/a.txt", "extracted");
    if (*c.before) test::WriteFile(folder + c.before, "there before");
    ScriptState script = Script({
        "[Registry]",
        R"(Root: HKCU; Subkey: "Software\Demo"; ValueType: string; ValueName: "A"; ValueData: ")" + big + "\"",
        "[INI]",
        R"(Filename: "{app}\small.ini"; Section: "S"; Key: "K"; String: "V")",
        R"(Filename: "{app}\big.ini"; Section: "S"; Key: "K"; String: ")" + big + "\"",
    });
    script.DecompiledCode = {big, true};
    const auto before = Tree(folder);

    ExtractionPlan plan;
    FinishInput input;
    input.folder = folder;
    input.output = "#1 {app}\\a.txt\n";
    input.script = &script;
    input.dumpRegistry = c.name == std::string("registry");
    input.dumpCode = input.codeSectionEnabled = c.name == std::string("code");
    input.dumpIni = c.name == std::string("ini");
    LanguageTexts texts;
    test::MessageRecorder messages;
    {
      FileSizeLimit limit(kLimit);
      FinishExtraction(plan, input, ScriptSectionDumps(script, {}, {}), texts, {messages, [](const std::string&) {}, {}, {}});
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text.rfind(texts.Get(c.failureKey), 0), 0u) << messages.shown[0].text;
    EXPECT_EQ(Tree(folder), before);
  }
}

}  // namespace
}  // namespace tavrix
