// The script steps of an open of demo.exe, with the stand-in unpacker fetching the script
// and the language files.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/child_process.h"
#include "platform/command_line.h"
#include "script/read_languages.h"
#include "script/registry_export.h"
#include "script/script_loader.h"
#include "script/setup_values.h"
#include "script_fixture.h"
#include "unpacker/command_lines.h"

namespace tavrix {
namespace {

// Runs a command line whose first word is the unpacker's name with the stand-in.
std::string RunStandIn(const std::string& commandLine) {
  auto argv = platform::SplitCommandLine(commandLine);
  argv[0] = std::string(TAVRIX_BIN_DIR) + "/innounp.exe";
  platform::ChildProcess process;
  // A failed start and a nonzero exit code both give the literal "error", which the callers
  // compare against.
  if (!process.Start(argv)) return "error";
  std::string output;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool running = true;
  // Reading goes on while the child runs or still has bytes waiting, so output written just before
  // exit is kept; the 30 s deadline ends a hung run.
  while ((running || process.BytesAvailable() > 0) && std::chrono::steady_clock::now() < deadline) {
    const std::size_t n = process.Read(buffer, sizeof buffer);
    output.append(buffer, n);
    // Only an empty read asks IsRunning again, and the 1 ms sleep keeps the loop from spinning.
    if (n == 0 && (running = process.IsRunning())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return process.ExitCode() == 0 ? output : "error";
}

TEST(DemoOpen, LanguagesTitleFolderNamesAndDumps) {
  test::TempFolder work;
  const std::string demo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
  RunStandIn(*ScriptCommand("innounp.exe", demo, work.Path()));
  ScriptState state;
  LoadScriptContext load;
  load.convertCMSection = true;
  ASSERT_TRUE(LoadScript(work.Path(), state, load));
  ASSERT_TRUE(state.CMConversionActive);

  ReadLanguages(state, {work.Path(), "innounp.exe", demo}, [](const std::string& command) {
    RunResult result;
    result.output = RunStandIn(command);
    result.outcome = result.output == "error" ? RunOutcome::Failed : RunOutcome::Completed;
    return result;
  });
  EXPECT_EQ(state.LanguageNames, "en;ru;");
  EXPECT_TRUE(state.CMSectionConverted);
  const ScriptLines& converted = state.ConvertedLines;
  EXPECT_EQ(converted.front(), "\xEF\xBB\xBF;InnoSetupVersion=5.5.0 (CM section converted)");
  EXPECT_NE(std::find(converted.begin(), converted.end(), "ru.ShortName=\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE"),
            converted.end());
  const ScriptLines& lines = state.Lines;

  const ConstantContext context = test::ContextOf(state);
  // Modes 1 to 3 add the file path, the bracketed setup name or both after the base title; mode 0
  // adds neither.
  EXPECT_EQ(WindowTitle(0, demo, lines, context), "Tavrix v0.9.2");
  EXPECT_EQ(WindowTitle(1, demo, lines, context), "Tavrix v0.9.2 - " + demo);
  EXPECT_EQ(WindowTitle(2, demo, lines, context), "Tavrix v0.9.2 - [Tavrix Demo 1.5]");
  EXPECT_EQ(WindowTitle(3, demo, lines, context), "Tavrix v0.9.2 - " + demo + " - [Tavrix Demo 1.5]");
  EXPECT_EQ(LoadFolderNameSuggestions(lines, context), (std::vector<std::string>{"Tavrix Demo", "Tavrix Demo 1.5"}));

  EXPECT_EQ(RegistryViewText(lines, {"/out/", false, context}),
            test::ReadWholeFile(std::string(TAVRIX_TEST_DATA_DIR) + "/script/demo_dump.reg"));
}

TEST(DemoOpen, WithoutConversionTheUnpackerIsNotAskedForLanguages) {
  test::TempFolder work;
  const std::string demo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
  RunStandIn(*ScriptCommand("innounp.exe", demo, work.Path()));
  ScriptState state;
  // With a default LoadScriptContext, language names still come from the script, but the runner
  // must not be called and the lines stay as loaded.
  ASSERT_TRUE(LoadScript(work.Path(), state, {}));
  const ScriptLines before = state.Lines;
  int runs = 0;
  ReadLanguages(state, {work.Path(), "innounp.exe", demo}, [&runs](const std::string&) {
    ++runs;
    return RunResult{};
  });
  EXPECT_EQ(state.LanguageNames, "en;ru;");
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(state.Lines, before);
}

}  // namespace
}  // namespace tavrix
