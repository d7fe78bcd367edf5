/*
 * Tests for finding installers bundled inside an installer. `ContainedPath` and `PlainFileName`
 * turn installer paths into names on disk and refuse any that could escape or hold control
 * characters. `DetectBundled` writes the list of candidates, runs the unpacker once to open the
 * installer and once to extract, and asks `isInstaller` about each extracted file. It then removes
 * the test folder and the list file. With a password and encrypted files it extracts each
 * candidate by name alone, and a wrong password ends the work. The fixture gives each test its own
 * work folder, and its hooks record the written list and count the password messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "contents/contained_path.h"
#include "detection_fixture.h"
#include "extract/bundled_detection.h"
#include "support/temp_folder.h"

using namespace tavrix;
using namespace tavrix::test;
namespace fs = std::filesystem;

namespace {

// A work folder of its own, an "installer" is any file starting with "INNO".
class BundledDetection : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture creates the work folder; the test folder inside it is left to the code under
    // test.
    fs::create_directories(root_ / "work");
    inputs_ = {"innounp.exe", "/in/setup.exe", (root_ / "work").string() + "/", false, false, false, ""};
    // Records the candidate list's text before writing it, so tests can compare the exact lines.
    hooks_.writeFile = [this](const std::string& path, const std::string& text) {
      listWritten_ = text;
      test::WriteFile(path, text);
      return true;
    };
    // A file counts as an installer only if its contents start with "INNO".
    hooks_.isInstaller = [](const std::string& path) { return test::ReadFile(path).starts_with("INNO"); };
    hooks_.passwordNeeded = [this] { ++passwordMessages_; };
  }

  // The folder under the work folder where candidates are extracted and which must be gone
  // afterwards.
  std::string Test() const { return BundledTestFolder(inputs_.workFolder); }

  test::TempFolder folder_;
  // Declared after `folder_`, so the temporary folder exists before its path is read here.
  fs::path root_ = folder_.Dir();
  BundledInputs inputs_;
  BundledHooks hooks_;
  std::string listWritten_;
  int passwordMessages_ = 0;
};

}  // namespace

TEST(ContainedPath, KeepsInstallerNamesInsideTheFolder) {
  struct Case {
    const char* path;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"{app}\\bin\\tool.dll", "/b/{app}/bin/tool.dll"},
      {"setup.exe", "/b/setup.exe"},
      {"{app}\\..\\..\\etc\\passwd", nullptr},
      {"..", nullptr},
      {"{app}\\.\\a", nullptr},
      {"\\etc\\passwd", nullptr},
      {"/etc/passwd", nullptr},
      {"{app}\\a/../../x", nullptr},
      {"{app}\\\\a", nullptr},
      {"", nullptr},
      {"{app}\\red\x1b[31m.txt", nullptr},  // a terminal's escape in the name
      {"{app}\\tab\there", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = ContainedPath("/b/", c.path);
    if (c.expected) {
      EXPECT_EQ(path, c.expected) << c.path;
    } else {
      EXPECT_FALSE(path) << c.path;
    }
  }
  // Keeps only the last part of the path, under the same refusals.
  EXPECT_EQ(PlainFileName("{app}\\sub\\setup.exe"), "setup.exe");
  EXPECT_FALSE(PlainFileName("{app}\\.."));
  EXPECT_FALSE(PlainFileName("{app}\\a/b"));
  EXPECT_FALSE(PlainFileName("{app}\\bell\a.exe"));
}

TEST(BundledSizes, FreeSpaceAndCandidateSizes) {
  // Equal free space is enough, and an unknown amount counts as enough too.
  EXPECT_TRUE(EnoughFreeSpace(100, 100));
  EXPECT_FALSE(EnoughFreeSpace(99, 100));
  EXPECT_TRUE(EnoughFreeSpace(std::nullopt, 100));
  FileList list;
  Fill(list, {{"{app}\\", "a.exe", BundledState::Candidate, 40}, {"{app}\\", "b.txt", BundledState::No, 7},
              {"{app}\\", "c-0.bin", BundledState::Candidate, 2}});
  EXPECT_EQ(BundledCandidates(list), (std::vector<std::size_t>{0, 2}));
  // Only the candidate rows count: 40 + 2 = 42 bytes.
  EXPECT_EQ(CandidateBytes(list, BundledCandidates(list)), 42u);
  // A count of one gets its own message, while zero and two share the other.
  EXPECT_EQ(BundledCountMessage(1), "Msg42");
  EXPECT_EQ(BundledCountMessage(0), "Msg43");
  EXPECT_EQ(BundledCountMessage(2), "Msg43");
}

TEST_F(BundledDetection, ListRunMarksInstallersAndOthersAndCleansUp) {
  FileList list;
  Fill(list, {{"{app}\\", "setup.exe", BundledState::Candidate},
              {"{app}\\", "tool.exe", BundledState::Candidate},
              {"{app}\\", "missing.exe", BundledState::Candidate},
              {"{app}\\", "readme.txt"}});
  // A file from an earlier run, which must be removed before extraction, as the side effect
  // checks.
  test::WriteFile(Test() + "stale.exe", "left from an earlier run");
  ScriptedUnpacker unpacker;
  unpacker.sideEffect = [&](const std::string& command) {
    // The extraction command is told apart from the opening run by its " @\"" list-file argument.
    if (command.find(" @\"") == std::string::npos) return;
    EXPECT_FALSE(fs::exists(Test() + "stale.exe"));
    test::WriteFile(Test() + "{app}/setup.exe", "INNO setup");
    test::WriteFile(Test() + "{app}/tool.exe", "MZ tool");
  };
  const BundledResult result = DetectBundled(list, inputs_, unpacker.Runner(), hooks_);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.found, 1u);
  // "setup.exe" starts with "INNO" and becomes bundled, while "tool.exe" does not and becomes
  // "no". "missing.exe" was never extracted and stays untested. "readme.txt" was never a
  // candidate.
  EXPECT_EQ(States(list), "-/bundled -/no -/- -/no ");
  // Each candidate's full path goes into the list, each line ending in CRLF.
  EXPECT_EQ(listWritten_, "{app}\\setup.exe\r\n{app}\\tool.exe\r\n{app}\\missing.exe\r\n");
  EXPECT_FALSE(fs::exists(Test()));
  EXPECT_FALSE(fs::exists(BundledListFile(inputs_.workFolder)));
}

TEST_F(BundledDetection, NoCandidatesStillRunsTheUnpackerOnce) {
  FileList list;
  Fill(list, {{"{app}\\", "readme.txt"}});
  ScriptedUnpacker unpacker;
  const BundledResult result = DetectBundled(list, inputs_, unpacker.Runner(), hooks_);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.found, 0u);
  // Even with nothing to extract, the opening run still goes out, but no extraction run follows.
  EXPECT_EQ(unpacker.commands, (std::vector<std::string>{"innounp.exe \"/in/setup.exe\""}));
}

TEST_F(BundledDetection, LinksAndEscapingNamesAreNeverFollowed) {
  FileList list;
  Fill(list, {{"{app}\\", "setup.exe", BundledState::Candidate},
              {"{app}\\..\\..\\", "outside.exe", BundledState::Candidate}});
  test::WriteFile(root_ / "outside.exe", "INNO planted");
  ScriptedUnpacker unpacker;
  unpacker.sideEffect = [&](const std::string& command) {
    if (command.find(" @\"") == std::string::npos) return;
    fs::create_directories(Test() + "{app}");
    // The extracted "setup.exe" is a link to a planted installer outside. It must not be read
    // through, so the row stays untested.
    fs::create_symlink(root_ / "outside.exe", Test() + "{app}/setup.exe");
  };
  const BundledResult result = DetectBundled(list, inputs_, unpacker.Runner(), hooks_);
  EXPECT_EQ(result.found, 0u);
  EXPECT_EQ(States(list), "-/- -/- ");
  EXPECT_TRUE(fs::exists(root_ / "outside.exe"));  // cleaning removed the link only
}

TEST_F(BundledDetection, FailedOrStoppedRunsMarkNothing) {
  for (RunOutcome end : {RunOutcome::Failed, RunOutcome::Stopped}) {
    FileList list;
    Fill(list, {{"{app}\\", "setup.exe", BundledState::Candidate}});
    ScriptedUnpacker unpacker;
    // Both the failed and the stopped extraction write an installer first, yet neither may mark
    // any row.
    unpacker.rules = {{" @\"", {end, 0, "break"}}};
    unpacker.sideEffect = [&](const std::string&) { test::WriteFile(Test() + "{app}/setup.exe", "INNO"); };
    const BundledResult result = DetectBundled(list, inputs_, unpacker.Runner(), hooks_);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.stopped, end == RunOutcome::Stopped);
    EXPECT_EQ(States(list), "-/- ");
    // The test folder is removed even after a failed or stopped run.
    EXPECT_FALSE(fs::exists(Test()));
  }
}

TEST_F(BundledDetection, WithPasswordEachCandidateByNameAlone) {
  inputs_.hasEncryptedFiles = true;
  inputs_.passwordEnabled = true;
  inputs_.password = "secret";
  FileList list;
  Fill(list, {{"{app}\\a\\", "setup.exe", BundledState::Candidate},
              {"{app}\\b\\", "setup.exe", BundledState::Candidate},
              {"{app}\\", "locked.exe", BundledState::Candidate}});
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"locked.exe", {RunOutcome::Failed, 0, "file is encrypted but no password has been specified"}}};
  unpacker.sideEffect = [&](const std::string& command) {
    // Only the first setup.exe is written: the second must not be judged by its copy.
    if (command.find("{app}\\a\\setup.exe") != std::string::npos) test::WriteFile(Test() + "setup.exe", "INNO");
  };
  const BundledResult result = DetectBundled(list, inputs_, unpacker.Runner(), hooks_);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.found, 1u);
  EXPECT_EQ(States(list), "-/bundled -/- -/- ");
  // The missing-password failure of "locked.exe" calls the hook once and leaves that row untested.
  EXPECT_EQ(passwordMessages_, 1);
  // The first per-file command passes the password, and with it -y, -b and the work folder.
  EXPECT_NE(unpacker.commands[1].find(" -p\"secret\" -y -b -d"), std::string::npos);
}

TEST_F(BundledDetection, WrongPasswordEndsTheDetection) {
  inputs_.hasEncryptedFiles = true;
  inputs_.passwordEnabled = true;
  inputs_.password = "wrong";
  FileList list;
  Fill(list, {{"{app}\\", "a.exe", BundledState::Candidate}, {"{app}\\", "b.exe", BundledState::Candidate}});
  ScriptedUnpacker unpacker;
  unpacker.rules = {{"a.exe", {RunOutcome::Failed, 0, "Critical error: Incorrect password specified"}}};
  const BundledResult result = DetectBundled(list, inputs_, unpacker.Runner(), hooks_);
  EXPECT_TRUE(result.wrongPassword);
  EXPECT_FALSE(result.ok);
  // A critical wrong-password message ends the loop, so "b.exe" is never tried.
  EXPECT_EQ(unpacker.commands.size(), 2u);  // the opening run and a.exe; b.exe never
}
