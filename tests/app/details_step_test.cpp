/*
 * Tests ReadSetupDetails and FillPropertiesDetails without running anything. Each test gets a
 * one-byte installer file in a temporary folder and a replayed run command that records every
 * command line and returns a fixed RunResult, often recorded helper output from a fixture file.
 * The tests check the command built, the window state or property lines filled, and the messages
 * raised on failure.
 */
#include "app/details_step.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "support/temp_folder.h"
#include "support/details_fixture.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

using test::kUnicodeScript;

// A finished run with exit code 0 and the given output.
RunResult Completed(std::string output) { return {RunOutcome::Completed, 0, std::move(output)}; }

class DetailsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The installer file must exist, because a missing one makes the code skip the run altogether.
    installer_ = folder_ / "setup.exe";
    std::ofstream(installer_) << "x";
  }
  // The result is captured by value, so every call returns the same one; each command line is
  // appended to commands_.
  RunCommand Replay(RunResult result) {
    return [this, result](const std::string& commandLine) {
      commands_.push_back(commandLine);
      return result;
    };
  }
  RunCommand Replay(std::string output) { return Replay(Completed(std::move(output))); }
  tavrix::test::TempFolder folder_;
  std::string installer_;
  std::vector<std::string> commands_;
};

TEST_F(DetailsRun, ReadSetupDetailsRunsTheDetailsCommand) {
  DetailsWindowState state;
  ReadSetupDetails(installer_, "innounp.exe", kUnicodeScript, Replay(test::DetailsFixture("encrypted_custom_split_5500u.txt")),
                   test::DetailsTexts(), state);
  EXPECT_EQ(commands_, (std::vector<std::string>{"innounp.exe \"" + installer_ + "\""}));
  EXPECT_EQ(state.versionPanelText, "IS: 5.5.0 u/c");
}

TEST_F(DetailsRun, MissingInstallerHidesPasswordRowWithoutRunning) {
  DetailsWindowState state;
  // All the flags are set first, so the test shows that a missing installer clears each of them.
  state.codeSectionEnabled = state.detectEncryptedEnabled = state.passwordRow.visible = true;
  state.hasEncryptedFiles = true;
  ReadSetupDetails(installer_ + ".gone", "innounp.exe", {}, Replay("encrypted"), test::DetailsTexts(), state);
  EXPECT_TRUE(commands_.empty());
  EXPECT_FALSE(state.codeSectionEnabled || state.detectEncryptedEnabled || state.passwordRow.visible);
  EXPECT_FALSE(state.hasEncryptedFiles);
}

// Records every request and answers OK without showing anything.
class RecordingMessages : public MessagePort {
 public:
  int MsgDlg(const MessageRequest& request) override {
    requests.push_back(request);
    return MsgResult::Ok;
  }
  std::vector<MessageRequest> requests;
};

TEST_F(DetailsRun, PropertiesSixLinesFromRecordedOutput) {
  RecordingMessages messages;
  PropertiesDetails details;
  ASSERT_TRUE(FillPropertiesDetails(installer_, "innounp.exe", kUnicodeScript,
                                    Replay(test::DetailsFixture("encrypted_custom_split_5500u.txt")), test::DetailsTexts(), messages, details));
  EXPECT_EQ(commands_, (std::vector<std::string>{"innounp.exe -m \"" + installer_ + "\""}));
  EXPECT_TRUE(messages.requests.empty());
  EXPECT_EQ(details.lines, (std::array<std::string, 6>{"L1: 5.5.0 (unicode) (Custom)", "L2: lzma2", "L3: 12",
                                                       "L4: 3", "L5: 3456789 bytes / 3.30 MB",
                                                       "L6: 1.21 KB"}));
}

TEST_F(DetailsRun, PropertiesFailures) {
  RecordingMessages messages;
  PropertiesDetails details;
  EXPECT_FALSE(FillPropertiesDetails(installer_ + ".gone", "innounp.exe", {}, Replay("x"), test::DetailsTexts(), messages, details));
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "The file \"" + installer_ + ".gone\" does not exist, cannot continue.");
  EXPECT_EQ(messages.requests[0].kind, MsgKind::Error);
  EXPECT_TRUE(commands_.empty());
  // Four failed runs: a failure exit, a stopped run, empty output and a lone line break. Each
  // should add exactly one message, so together with the missing-file error there are 5.
  const RunResult failedRuns[] = {{RunOutcome::Failed, 4, "Critical error: The setup files are corrupted"},
                                  {RunOutcome::Stopped, 0, "; Version detected: 5500\n"},
                                  Completed(""), Completed("\r\n")};
  for (const RunResult& run : failedRuns) {
    EXPECT_FALSE(FillPropertiesDetails(installer_, "innounp.exe", {}, Replay(run), test::DetailsTexts(), messages, details));
    EXPECT_EQ(messages.requests.back().text, "Cannot read the properties.") << run.output;
  }
  EXPECT_EQ(messages.requests.size(), 5u);
}

TEST_F(DetailsRun, FailedOrStoppedRunReadsAsNoDetails) {
  for (RunOutcome outcome : {RunOutcome::Failed, RunOutcome::Stopped}) {
    DetailsWindowState state;
    state.codeSectionEnabled = true;
    ReadSetupDetails(installer_, "innounp.exe", kUnicodeScript,
                     Replay(RunResult{outcome, 0, test::DetailsFixture("encrypted_custom_split_5500u.txt")}), test::DetailsTexts(), state);
    EXPECT_FALSE(state.codeSectionEnabled);
    EXPECT_FALSE(state.passwordRow.visible);
    // The version panel is still filled from the output, but without the "/c" a completed run
    // gives.
    EXPECT_EQ(state.versionPanelText, "IS: 5.5.0 u");
  }
}

}  // namespace
}  // namespace tavrix
