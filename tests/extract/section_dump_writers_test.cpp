// The job's section dumps over a loaded script: what they write, what they refuse, and
// how a file that cannot be written reaches the job.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavrix
