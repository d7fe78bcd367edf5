/*
 * Tests for finding encrypted files. `ChooseEncryptedMethod` reads the unpacker's help text to
 * choose between a single listing run and a test of each file. `MarkFromEncryptedListing` and
 * `DetectEncryptedByTest` set each row's encryption state in a `FileList`. They take the commands
 * from the scripted unpacker and the progress, stop and log calls from the hooks. `TestRunVerdict`
 * turns one test run into a state. Rows already tested are skipped, and stopped or failed runs
 * leave rows untested.
 */
#include <gtest/gtest.h>

#include "detection_fixture.h"
#include "extract/encrypted_detection.h"

using namespace tavrix;
using namespace tavrix::test;

namespace {

// The unpacker, the installer, a work folder ending in a slash, and a flag set to false.
const EncryptedTestInputs kInputs{"innounp.exe", "/in/setup.exe", "/w/", false};

}  // namespace

TEST(EncryptedMethod, HelpTextDecides) {
  // Only help that offers "-k" for encrypted files selects the listing. Any other help, empty
  // included, falls back to testing each file.
  EXPECT_EQ(ChooseEncryptedMethod("innounp\n  -k   verbosely list encrypted files\n"), EncryptedMethod::Listing);
  EXPECT_EQ(ChooseEncryptedMethod("innounp\n  -v   verbosely list files\n"), EncryptedMethod::Test);
  EXPECT_EQ(ChooseEncryptedMethod(""), EncryptedMethod::Test);
}

TEST(EncryptedPaths, DropsVersionCountAndEmptyLines) {
  // The version header, the count line and blank lines are dropped, and CRLF endings are stripped
  // from the paths.
  EXPECT_EQ(EncryptedPaths("; Version detected: 5500\r\n{app}\\a.dll\r\n\r\n{app}\\B.bin\r\n2 file(s) are encrypted\r\n"),
            (std::vector<std::string>{"{app}\\a.dll", "{app}\\B.bin"}));
  // Without the frame lines every line is a path.
  EXPECT_EQ(EncryptedPaths("{app}\\a.dll\n"), (std::vector<std::string>{"{app}\\a.dll"}));
}

TEST(EncryptedListing, MarksListedRowsAndEveryOtherUntestedRow) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"{app}\\", "b.dll"}, {"\\", "install_script.iss"}, {"{APP}\\", "A.DLL"}});
  list.SetEncryption(1, EncryptionState::Encrypted);  // already known: not tested again
  ScriptedUnpacker unpacker;
  // The rule matches the listing command by its " -k " option and answers with a listing that
  // names only "a.dll".
  unpacker.rules = {{" -k ", {RunEnd::Completed, "; Version detected: 5500\n{app}\\a.dll\n1 file(s) are encrypted\n"}}};
  const EncryptedResult result = DetectEncryptedByListing(list, kInputs, unpacker.Runner(), {});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.encrypted, 1u);
  // One listed line marks one row, in any letter case; the duplicate in other case stays "no".
  EXPECT_EQ(States(list), "encrypted/no encrypted/no no/no no/no ");
  // One listing run covers all rows, so exactly one command is sent.
  EXPECT_EQ(unpacker.commands, (std::vector<std::string>{"innounp.exe -k -a \"/in/setup.exe\""}));
}

TEST(EncryptedListing, UnusableRunsChangeNothing) {
  // Empty or blank output, a failed run and a stopped run all count as unusable, even when the
  // output names a file.
  const std::vector<DetectionRun> runs = {{RunEnd::Completed, ""},
                                          {RunEnd::Completed, " \r\n"},
                                          {RunEnd::Failed, "{app}\\a.dll\n"},
                                          {RunEnd::Stopped, "{app}\\a.dll\n"}};
  for (const DetectionRun& run : runs) {
    FileList list;
    Fill(list, {{"{app}\\", "a.dll"}});
    const EncryptedResult result = MarkFromEncryptedListing(list, run, {});
    EXPECT_FALSE(result.ok) << run.output;
    EXPECT_EQ(result.stopped, run.end == RunEnd::Stopped);
    EXPECT_EQ(States(list), "-/no ");
  }
}

// The run's end decides, never words in its output: an entry may be called "error".
TEST(EncryptedListing, AnEntryNamedLikeAVerdictIsAnEntry) {
  FileList list;
  Fill(list, {{"", "error"}, {"", "break"}});
  const EncryptedResult result = MarkFromEncryptedListing(list, {RunEnd::Completed, "error\n"}, {});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(States(list), "encrypted/no no/no ");
}

// Stop is asked for once progress reports one row done.
TEST(EncryptedListing, StopLeavesTheRestUntested) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"{app}\\", "b.dll"}, {"{app}\\", "c.dll"}});
  std::size_t done = 0;
  DetectionHooks hooks;
  hooks.progress = [&](std::size_t n) { done = n; };
  hooks.stopRequested = [&] { return done == 1; };
  const EncryptedResult result = MarkFromEncryptedListing(list, {RunEnd::Completed, "{app}\\b.dll\n"}, hooks);
  EXPECT_TRUE(result.stopped);
  // "a.dll" is handled before the stop, and it is not listed, so it becomes "no". The two rows
  // after it stay untested.
  EXPECT_EQ(States(list), "no/no -/no -/no ");
}

TEST(EncryptedTest, VerdictOfOneRun) {
  struct Case {
    DetectionRun run;
    EncryptionState expected;
  } cases[] = {
      {{RunEnd::Completed, "#1 {app}\\a.dll\n"}, EncryptionState::NotEncrypted},
      {{RunEnd::Completed, "file is encrypted but No Password has been specified\n"}, EncryptionState::Encrypted},
      {{RunEnd::Failed, "file is encrypted but no password has been specified\n"}, EncryptionState::Encrypted},
      {{RunEnd::Failed, "The setup files are corrupted\n"}, EncryptionState::Untested},
      {{RunEnd::Stopped, "no password"}, EncryptionState::Untested},
  };
  for (const Case& c : cases) EXPECT_EQ(TestRunVerdict(c.run), c.expected) << c.run.output;
}

TEST(EncryptedTest, TestsEachUntestedRowShowingItAsBeingTested) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"\\", "b.txt"}, {"{app}\\sub\\", "c.bin"}});
  // Row 1 is already known, so only rows 0 and 2 are tested, after one opening run: three commands
  // in all.
  list.SetEncryption(1, EncryptionState::NotEncrypted);
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"c.bin", {RunEnd::Completed, "no password\n"}}};
  std::vector<std::string> seen;
  unpacker.sideEffect = [&](const std::string&) { seen.push_back(States(list)); };
  std::string log;
  DetectionHooks hooks;
  hooks.log = [&](const std::string& text) { log += text; };
  const EncryptedResult result = DetectEncryptedByTest(list, kInputs, unpacker.Runner(), hooks);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(States(list), "no/no no/no encrypted/no ");
  ASSERT_EQ(unpacker.commands.size(), 3u);
  EXPECT_EQ(unpacker.commands[0], "innounp.exe \"/in/setup.exe\"");
  // Each test extracts one file into the work folder, with its folder after -c and its full path
  // last.
  EXPECT_EQ(unpacker.commands[2],
            "innounp.exe -x -a -t -b -d\"/w/\" \"/in/setup.exe\" -c\"{app}\\sub\\\" \"{app}\\sub\\c.bin\"");
  // During the second command, which tests "a.dll", that row shows "pro" while it is being tested.
  EXPECT_EQ(seen[1], "pro/no no/no -/no ");
  // The run's output reaches the log hook.
  EXPECT_NE(log.find("no password"), std::string::npos);
}

TEST(EncryptedTest, StopDuringARunLeavesThatRowUntested) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"{app}\\", "b.dll"}});
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"a.dll", {RunEnd::Stopped, "break"}}};
  const EncryptedResult result = DetectEncryptedByTest(list, kInputs, unpacker.Runner(), {});
  EXPECT_TRUE(result.stopped);
  // The stopped "a.dll" stays untested, and "b.dll" is never run. The two commands are the opening
  // run and "a.dll".
  EXPECT_EQ(States(list), "-/no -/no ");
  EXPECT_EQ(unpacker.commands.size(), 2u);
}

TEST(EncryptedTest, FailedOpeningRunTestsNothing) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}});
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"setup.exe", {RunEnd::Failed, "error"}}};
  EXPECT_FALSE(DetectEncryptedByTest(list, kInputs, unpacker.Runner(), {}).ok);
  // Only the opening run is sent: its failure ends the detection before any row is tested.
  EXPECT_EQ(unpacker.commands.size(), 1u);
  EXPECT_EQ(States(list), "-/no ");
}
