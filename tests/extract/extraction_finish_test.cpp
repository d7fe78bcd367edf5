/*
 * Tests FinishExtraction, the step after the extraction run that renames files, writes the
 * requested dumps and the cached code listing, shows the report and returns the end action, plus
 * its helpers for writing into the folder, reading the stored end action and counting progress
 * marks. FinishTest starts from a completed run whose output names one file and a plan with one
 * rename of a.txt to b.txt. The hooks record status lines and count calls made before the report,
 * and the MessageRecorder keeps every shown message and answers with its queued choices.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "extract/extraction_finish.h"
#include "extract/extraction_progress.h"
#include "extract_fixture.h"
#include "support/port_recorders.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;

class FinishTest : public ::testing::Test {
 protected:
  FinishTest() {
    input.folder = temp.Path();
    // The output holds a "#1" file mark, so the run counts as having produced files.
    input.output = "; Version detected: 5500\n#1 {app}\\a.txt\n";
    input.script = &script;
    test::WriteFile(temp / "{app}/a.txt", "a");
    plan.renames = {{"{app}\\a.txt", {"{app}"}, "a.txt", "b.txt"}};
  }
  FinishResult Finish(const SectionDumps& dumps = test::NoDumps()) {
    // The third hook counts calls made just before the report is shown.
    return FinishExtraction(plan, input, dumps, texts,
                            {messages, [this](const std::string& s) { statuses.push_back(s); },
                             [this] { ++beforeReport; }, {}});
  }

  test::TempFolder temp;
  ScriptState script;
  ExtractionPlan plan;
  FinishInput input;
  LanguageTexts texts;
  test::MessageRecorder messages;
  Strings statuses;
  int beforeReport = 0;
};

TEST_F(FinishTest, CompletedRunRenamesReportsAndTakesTheChosenAction) {
  input.endAction = 4;
  // The report offers choices with the stored action 4 preselected; the recorded answer 2 becomes
  // the end action, which opens the folder without closing the program.
  messages.answers = {2};
  FinishResult r = Finish();
  EXPECT_TRUE(test::Exists(temp / "{app}/b.txt"));
  ASSERT_EQ(messages.shown.size(), 1u);
  const MessageRequest& report = messages.shown[0];
  EXPECT_EQ(report.text, "Extraction finished.\r\n\r\nWhat would you like to do now?");
  EXPECT_TRUE(report.showChoices);
  EXPECT_EQ(report.defaultChoice, 4);
  EXPECT_EQ(beforeReport, 1);
  EXPECT_EQ(r.endAction, 2);
  EXPECT_TRUE(r.steps.openFolder);
  EXPECT_FALSE(r.steps.closeProgram);
  // The status shows renaming while it runs and ready afterwards.
  EXPECT_EQ(statuses, (Strings{"Status: renaming files...", "Status: ready"}));
}

TEST_F(FinishTest, FailedStoppedOrEmptyRunsDoNothingButTheStoredActionAfterAFailure) {
  struct Case {
    const char* name;
    RunOutcome outcome;
    std::string output;
    bool stopFlag;
    bool runFailed;
    bool acts;
  } cases[] = {
      {"Failed", RunOutcome::Failed, "x", false, false, true},
      {"EmptyOutput", RunOutcome::Completed, " \r\n", false, false, true},
      {"Stopped", RunOutcome::Stopped, "x", true, false, false},
      {"StopFlagAfterCompletion", RunOutcome::Completed, "x", true, false, false},
      {"NothingFromTheScript", RunOutcome::Completed, "x", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    input.outcome = c.outcome;
    input.output = c.output;
    input.stopFlag = c.stopFlag;
    plan.runFailed = c.runFailed;
    input.endAction = 3;
    FinishResult r = Finish();
    EXPECT_FALSE(r.reported);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(test::Exists(temp / "{app}/a.txt"));  // no renaming
    // The stored action is returned unchanged, since no report asked the user.
    EXPECT_EQ(r.endAction, 3);
    EXPECT_EQ(r.steps.openFolder, c.acts);
    EXPECT_EQ(r.steps.closeProgram, c.acts);
  }
}

TEST_F(FinishTest, DumpsAddTheirLinesAndAFailedDumpIsReportedWithItsReasonAndLeftOut) {
  // The code dump fails, so its Msg14 message with the reason is shown first, and the report lists
  // only the registry and INI lines.
  input.dumpRegistry = input.dumpCode = input.codeSectionEnabled = input.dumpIni = true;
  SectionDumps dumps;
  dumps.registry = [](const std::string&) { return DumpResult{true, {}}; };
  dumps.code = [](const std::string&) { return DumpResult{false, "the decompiler could not be started"}; };
  dumps.ini = [](const std::string&) { return DumpResult{true, {}}; };
  Finish(dumps);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg14") + "\r\n\r\nthe decompiler could not be started");
  EXPECT_EQ(messages.shown[1].text,
            "Extraction finished.\r\n -The [Registry] section was dumped successfully.\r\n"
            " -The [INI] section was dumped successfully.\r\n\r\nWhat would you like to do now?");
}

// The cache says whether it holds a listing, so a failure decompiled in one interface
// language is still known for one after the user switched to another.
TEST_F(FinishTest, CachedCodeIsSavedUnlessItHoldsAFailureWhateverTheLanguage) {
  input.dumpCode = input.codeSectionEnabled = true;
  // The cached texts are made from the English messages and then the texts are switched to German,
  // so only the flag, not the text, can tell a listing from a failure.
  const CachedCode failure{texts.Get("Msg40") + "\r\n; reason: the decompiler crashed\r\n", false};
  const CachedCode noCode{texts.Get("Msg39"), false};
  const CachedCode listing{"; code\r\nbegin\r\n", true};
  texts.Set("Msg39", "Kein [Code]-Abschnitt.");
  texts.Set("Msg40", "Der [Code]-Abschnitt konnte nicht dekompiliert werden.");
  // Neither cached failure writes code.txt, and the report carries no Msg13 line for them.
  for (const CachedCode& cached : {failure, noCode}) {
    script.DecompiledCode = cached;
    Finish();  // falls back to the [Code] dump, which writes nothing here
    EXPECT_FALSE(test::Exists(temp / "code.txt")) << cached.text;
    EXPECT_EQ(messages.shown.back().text.find(texts.Get("Msg13")), std::string::npos) << cached.text;
  }
  script.DecompiledCode = listing;
  Finish();
  // A real listing is written byte for byte and the report says so.
  EXPECT_EQ(test::ReadFile(temp / "code.txt"), listing.text);
  EXPECT_NE(messages.shown.back().text.find(texts.Get("Msg13")), std::string::npos);
}

// A file the run itself put under a dump's name is the installer's: the dump is left out and
// the report says why. What lay there before the run is an earlier dump and is replaced.
TEST_F(FinishTest, ADumpNeverReplacesAFileTheRunExtracted) {
  input.dumpRegistry = input.dumpCode = input.codeSectionEnabled = true;
  script.DecompiledCode = {"; code\r\n", true};
  // code.txt exists before the snapshot, so it counts as an earlier dump and is replaced.
  test::WriteFile(temp / "code.txt", "an earlier dump");
  input.dumpNames = DumpNameGuard::Before(temp.Path());
  // dump.reg appears after the snapshot, so it counts as extracted and the registry dump is never
  // called.
  test::WriteFile(temp / "dump.reg", "the installer's own file");  // written by the run
  int registryDumps = 0;
  SectionDumps dumps = test::NoDumps();
  dumps.registry = [&](const std::string&) { return ++registryDumps, DumpResult{true, {}}; };
  Finish(dumps);
  EXPECT_EQ(registryDumps, 0);
  EXPECT_EQ(test::ReadFile(temp / "dump.reg"), "the installer's own file");
  EXPECT_EQ(test::ReadFile(temp / "code.txt"), "; code\r\n");
  EXPECT_NE(messages.shown.back().text.find("dump.reg not written"), std::string::npos) << messages.shown.back().text;
}

TEST_F(FinishTest, ACodeDumpThatCannotBeWrittenSaysSo) {
  input.dumpCode = input.codeSectionEnabled = true;
  script.DecompiledCode = {"; code\r\n", true};
  // A folder in place of code.txt makes the write fail, which is reported with Msg14, the file
  // name and the folder.
  std::filesystem::create_directory(temp / "code.txt");  // in the way of the file
  Finish();
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg14") + "\r\n\r\ncode.txt could not be written into " + input.folder);
}

TEST_F(FinishTest, RefusedRenamesAreListedInTheReport) {
  // A rename leading out of the folder is listed as not renamed, and the valid first rename still
  // happens.
  plan.renames.push_back({"{app}\\..\\..\\x", {"{app}", "..", ".."}, "x", "y"});
  Finish();
  const std::string& text = messages.shown.back().text;
  EXPECT_NE(text.find("Not renamed: {app}\\..\\..\\x to \"y\""), std::string::npos) << text;
  EXPECT_TRUE(test::Exists(temp / "{app}/b.txt"));
}

TEST_F(FinishTest, ConvertedScriptIsSavedForAllFilesWithEmbeddedFiles) {
  script.ConvertedLines = {"[CustomMessages]", "a=b"};
  input.customMessagesConverted = input.processEmbedded = true;
  input.mode = ExtractMode::App;
  // The converted script is only saved when mode is All; lines are joined and ended with CRLF.
  Finish();
  EXPECT_FALSE(test::Exists(temp / "install_script2.iss"));
  input.mode = ExtractMode::All;
  Finish();
  EXPECT_EQ(test::ReadFile(temp / "install_script2.iss"), "[CustomMessages]\r\na=b\r\n");
}

TEST_F(FinishTest, FilesWrittenIntoTheFolderNeverFollowALink) {
  test::TempFolder other;
  test::WriteFile(other / "victim", "keep");
  ASSERT_EQ(symlink((other / "victim").c_str(), (temp / "code.txt").c_str()), 0);
  // A link under the file name makes WriteIntoFolder return false and leaves the link's target
  // untouched.
  EXPECT_FALSE(WriteIntoFolder(temp.Path(), "code.txt", "evil"));
  EXPECT_EQ(test::ReadFile(other / "victim"), "keep");
}

TEST(EndAction, StoredTextAndSteps) {
  EXPECT_EQ(ParseEndAction("1"), 1);
  // Spaces are trimmed, and an out-of-range, non-numeric or empty value falls back to 4.
  EXPECT_EQ(ParseEndAction(" 3 "), 3);
  EXPECT_EQ(ParseEndAction("7"), 4);
  EXPECT_EQ(ParseEndAction("abc"), 4);
  EXPECT_EQ(ParseEndAction(""), 4);
  // Action 1 only closes, 3 opens and closes unless the second argument is true, and 4 does
  // neither.
  EXPECT_TRUE(EndActionSteps(1, false).closeProgram);
  EXPECT_FALSE(EndActionSteps(1, false).openFolder);
  EXPECT_TRUE(EndActionSteps(3, false).openFolder && EndActionSteps(3, false).closeProgram);
  EXPECT_FALSE(EndActionSteps(3, true).openFolder || EndActionSteps(3, true).closeProgram);
  EXPECT_FALSE(EndActionSteps(4, false).openFolder || EndActionSteps(4, false).closeProgram);
}

TEST(ExtractionProgress, MarksAcrossChunksAndVisibleStepsOnly) {
  // Ten files over five visible steps: the position moves per file, and Add returns true only when
  // position/2 changes, as at 2 and 10.
  ExtractionProgress progress(10, 5);  // a step is 2 files
  EXPECT_FALSE(progress.Add("#1 a\n#"));
  EXPECT_EQ(progress.Position(), 1);
  EXPECT_TRUE(progress.Add("2 b\n"));  // the mark split between chunks counts once
  EXPECT_EQ(progress.Position(), 2);
  // The slice line has no mark; #3 moves the position to 3 but stays in step 1, so nothing new is
  // shown.
  EXPECT_FALSE(progress.Add("Reading slice x-1.bin\n#3 c\n"));
  EXPECT_TRUE(progress.Add("#4 d\n#5 e\n#6 f\n#7 g\n#8 h\n#9 i\n#10 j\n#11 dup\n"));
  EXPECT_EQ(progress.Position(), 10);  // never past the maximum
  // Once at the maximum, further marks change neither position nor step.
  EXPECT_FALSE(progress.Add("#12 k\n"));
}

}  // namespace
}  // namespace tavrix
