/*
 * Tests how rows of a FileList get their encryption state from runs of an external unpacker.
 * ScriptedUnpacker stands in for those runs: each rule maps text found in a command line to the
 * result that run returns, and every command is recorded. ChooseEncryptedMethod reads the
 * unpacker's help text to choose between two routes. One is a single listing run whose output
 * MarkFromEncryptedListing turns into marks. The other is one test run per untested row, judged by
 * TestRunVerdict. Hooks supply progress, stop requests and logging, and in States each row's state
 * comes first, with "-" for untested.
 */
#include <gtest/gtest.h>

#include "detection_fixture.h"
#include "extract/encrypted_detection.h"

using namespace tavrix;
using namespace tavrix::test;

namespace {

// The unpacker program, the setup file and the folder passed with -d, as the expected command
// lines below show.
const EncryptedTestInputs kInputs{"innounp.exe", "/in/setup.exe", "/w/", false};

}  // namespace

// Only help text offering -k to list encrypted files selects Listing; help text without it, or
// empty text, falls back to Test.
TEST(EncryptedMethod, HelpTextDecides) {
  EXPECT_EQ(ChooseEncryptedMethod("innounp\n  -k   verbosely list encrypted files\n"), EncryptedMethod::Listing);
  EXPECT_EQ(ChooseEncryptedMethod("innounp\n  -v   verbosely list files\n"), EncryptedMethod::Test);
  EXPECT_EQ(ChooseEncryptedMethod(""), EncryptedMethod::Test);
}

// The version line and the closing count are both dropped, and CRLF endings split like LF ones, so
// two paths remain from five non-empty lines.
TEST(EncryptedPaths, DropsVersionCountAndEmptyLines) {
  EXPECT_EQ(EncryptedPaths("; Version detected: 5500\r\n{app}\\a.dll\r\n\r\n{app}\\B.bin\r\n2 file(s) are encrypted\r\n"),
            (std::vector<std::string>{"{app}\\a.dll", "{app}\\B.bin"}));
  // Without the frame lines every line is a path.
  EXPECT_EQ(EncryptedPaths("{app}\\a.dll\n"), (std::vector<std::string>{"{app}\\a.dll"}));
}

// The count is 1 because b.dll is preset Encrypted, so it is neither tested again nor counted;
// every other untested row that no listed line claims becomes "no".
TEST(EncryptedListing, MarksListedRowsAndEveryOtherUntestedRow) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"{app}\\", "b.dll"}, {"\\", "install_script.iss"}, {"{APP}\\", "A.DLL"}});
  list.SetEncryption(1, EncryptionState::Encrypted);  // already known: not tested again
  ScriptedUnpacker unpacker;
  unpacker.rules = {{" -k ", {RunOutcome::Completed, 0, "; Version detected: 5500\n{app}\\a.dll\n1 file(s) are encrypted\n"}}};
  const EncryptedResult result = DetectEncryptedByListing(list, kInputs, unpacker.Runner(), {});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.encrypted, 1u);
  // One listed line marks one row, in any letter case; the duplicate in other case stays "no".
  EXPECT_EQ(States(list), "encrypted/no encrypted/no no/no no/no ");
  // The listing is a single command: -k and -a before the quoted setup path.
  EXPECT_EQ(unpacker.commands, (std::vector<std::string>{"innounp.exe -k -a \"/in/setup.exe\""}));
}

// Empty or blank output, a Failed run and a Stopped run each give ok false and leave the row
// untested; only the Stopped run sets stopped.
TEST(EncryptedListing, UnusableRunsChangeNothing) {
  const std::vector<RunResult> runs = {{RunOutcome::Completed, 0, ""},
                                          {RunOutcome::Completed, 0, " \r\n"},
                                          {RunOutcome::Failed, 0, "{app}\\a.dll\n"},
                                          {RunOutcome::Stopped, 0, "{app}\\a.dll\n"}};
  for (const RunResult& run : runs) {
    FileList list;
    Fill(list, {{"{app}\\", "a.dll"}});
    const EncryptedResult result = MarkFromEncryptedListing(list, run, {});
    EXPECT_FALSE(result.ok) << run.output;
    EXPECT_EQ(result.stopped, run.outcome == RunOutcome::Stopped);
    EXPECT_EQ(States(list), "-/no ");
  }
}

// The run's end decides, never words in its output: an entry may be called "error".
TEST(EncryptedListing, AnEntryNamedLikeAVerdictIsAnEntry) {
  FileList list;
  // "break" is not listed, so its row becomes "no".
  Fill(list, {{"", "error"}, {"", "break"}});
  const EncryptedResult result = MarkFromEncryptedListing(list, {RunOutcome::Completed, 0, "error\n"}, {});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(States(list), "encrypted/no no/no ");
}

TEST(EncryptedListing, StopLeavesTheRestUntested) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"{app}\\", "b.dll"}, {"{app}\\", "c.dll"}});
  std::size_t done = 0;
  DetectionHooks hooks;
  hooks.progress = [&](std::size_t n) { done = n; };
  // stopRequested turns true once progress has reported one row, so only a.dll is settled; b.dll,
  // though listed, and c.dll stay untested.
  hooks.stopRequested = [&] { return done == 1; };
  const EncryptedResult result = MarkFromEncryptedListing(list, {RunOutcome::Completed, 0, "{app}\\b.dll\n"}, hooks);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(States(list), "no/no -/no -/no ");
}

// A Completed run without the no-password message reads NotEncrypted. That message, in any letter
// case, reads Encrypted even when the run Failed. Any other failure stays Untested, and a Stopped
// run stays Untested whatever it printed.
TEST(EncryptedTest, VerdictOfOneRun) {
  struct Case {
    RunResult run;
    EncryptionState expected;
  } cases[] = {
      {{RunOutcome::Completed, 0, "#1 {app}\\a.dll\n"}, EncryptionState::NotEncrypted},
      {{RunOutcome::Completed, 0, "file is encrypted but No Password has been specified\n"}, EncryptionState::Encrypted},
      {{RunOutcome::Failed, 0, "file is encrypted but no password has been specified\n"}, EncryptionState::Encrypted},
      {{RunOutcome::Failed, 0, "The setup files are corrupted\n"}, EncryptionState::Untested},
      {{RunOutcome::Stopped, 0, "no password"}, EncryptionState::Untested},
  };
  for (const Case& c : cases) EXPECT_EQ(TestRunVerdict(c.run), c.expected) << c.run.output;
}

// b.txt is preset NotEncrypted, so three commands run: the opening run with the setup path alone,
// then one test run each for a.dll and c.bin.
TEST(EncryptedTest, TestsEachUntestedRowShowingItAsBeingTested) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"\\", "b.txt"}, {"{app}\\sub\\", "c.bin"}});
  list.SetEncryption(1, EncryptionState::NotEncrypted);
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"c.bin", {RunOutcome::Completed, 0, "no password\n"}}};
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
  // A test run extracts into the -d folder, names the row's folder with -c and gives its full path
  // last.
  EXPECT_EQ(unpacker.commands[2],
            "innounp.exe -x -l -a -t -b -d\"/w/\" \"/in/setup.exe\" -c\"{app}\\sub\\\" \"{app}\\sub\\c.bin\"");
  // seen[1] is taken during a.dll's run: a.dll shows "pro" while being tested, and c.bin is still
  // untested.
  EXPECT_EQ(seen[1], "pro/no no/no -/no ");
  // Each run's output reaches the log hook.
  EXPECT_NE(log.find("no password"), std::string::npos);
}

// The stopped a.dll run leaves a.dll untested and b.dll is never run, giving two commands: the
// opening one and a.dll's.
TEST(EncryptedTest, StopDuringARunLeavesThatRowUntested) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}, {"{app}\\", "b.dll"}});
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"a.dll", {RunOutcome::Stopped, 0, "break"}}};
  const EncryptedResult result = DetectEncryptedByTest(list, kInputs, unpacker.Runner(), {});
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(States(list), "-/no -/no ");
  EXPECT_EQ(unpacker.commands.size(), 2u);
}

// The rule matches every command through the setup path, but only the opening run happens: its
// failure ends detection before any row is tested.
TEST(EncryptedTest, FailedOpeningRunTestsNothing) {
  FileList list;
  Fill(list, {{"{app}\\", "a.dll"}});
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"setup.exe", {RunOutcome::Failed, 0, "error"}}};
  EXPECT_FALSE(DetectEncryptedByTest(list, kInputs, unpacker.Runner(), {}).ok);
  EXPECT_EQ(unpacker.commands.size(), 1u);
  EXPECT_EQ(States(list), "-/no ");
}
