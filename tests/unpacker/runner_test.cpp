#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

#include "runner_fixture.h"

namespace tavrix::test {
namespace {

// The log's contents when it received every line of the output.
std::string AsLogLines(const std::string& output) {
  std::string text = output;
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

TEST_F(RunnerTest, NormalRunReturnsTheOutputAndFillsTheHiddenLogAtTheEnd) {
  const std::string expected = ReadWholeFile(Fixture("listing.txt"));
  EXPECT_EQ(Runner().RunUnpacker(Replay(Fixture("listing.txt"), "--chunk 13")), expected);
  EXPECT_EQ(log.contents, expected);
  EXPECT_EQ(log.appendCalls, 0);
  EXPECT_TRUE(messages.shown.empty());
  // Idle passes wait the full poll interval.
  for (int ms : clock.sleeps) EXPECT_EQ(ms, 40);
}

TEST_F(RunnerTest, VisibleLogReceivesCompleteLinesWhileTheUnpackerRuns) {
  log.showing = true;
  const std::string recording = Fixture("no-final-break.txt");
  const std::string output = ReadWholeFile(recording);
  // The unpacker prints everything and then keeps running: lines that reach the log
  // meanwhile arrived during the run. Stop once the last complete line is there.
  pump.onCall = [&](int call) {
    if (log.contents.find("Reading slice") != std::string::npos || call > 20000) {
      state.StopFlag = true;
    }
  };
  EXPECT_EQ(Runner().RunUnpacker(Replay(recording, "--chunk 5 --hang")), "break");
  // Nothing is lost: the unfinished last line comes before the stop notice.
  EXPECT_EQ(log.contents, AsLogLines(output) + "\nBreak...\n");
  EXPECT_EQ(log.setTextCalls, 0);
}

TEST_F(RunnerTest, LastLineWithoutLineBreakReachesTheLog) {
  const std::string recording = Fixture("no-final-break.txt");
  const std::string output = ReadWholeFile(recording);
  for (bool showing : {true, false}) {
    SCOPED_TRACE(showing ? "log visible" : "log hidden");
    log = LogRecorder();
    log.showing = showing;
    EXPECT_EQ(Runner().RunUnpacker(Replay(recording, "--chunk 3")), output);
    EXPECT_EQ(log.contents, showing ? AsLogLines(output) : output);
  }
}

TEST_F(RunnerTest, StopKillsTheUnpackerAndReturnsBreakEvenAfterAFailureText) {
  const std::string pidFile = scratch_ + "pid";
  const std::string recording = Fixture("not-installer.txt");
  pump.onCall = [&](int call) {
    if (call == 30) state.StopFlag = true;
  };
  const int pumpsBefore = 30;
  EXPECT_EQ(Runner().RunUnpacker(Replay(recording, "--hang --pid-file " + pidFile)), "break");
  EXPECT_EQ(pump.calls, pumpsBefore);  // seen within the same pass
  EXPECT_TRUE(messages.shown.empty());
  const pid_t pid = std::stoi(ReadWholeFile(pidFile));
  EXPECT_EQ(kill(pid, 0), -1);  // killed and reaped
  EXPECT_EQ(errno, ESRCH);
  ASSERT_GE(log.contents.size(), 10u);
  EXPECT_EQ(log.contents.substr(log.contents.size() - 10), "\nBreak...\n");
}

TEST_F(RunnerTest, MissingProgramReportsAndReturnsEmpty) {
  state.UnpackerFileName = "no-such-unpacker.exe";
  EXPECT_EQ(Runner().RunUnpacker(Replay(Fixture("listing.txt"))), "");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Unable to execute command line!");
  EXPECT_EQ(messages.shown[0].kind, MsgKind::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButton::Ok);
  EXPECT_EQ(progress.timerStops, 1);

  messages.shown.clear();
  EXPECT_EQ(Runner().RunUnpackerQuiet(Replay(Fixture("listing.txt")), false, false), "");
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unable to execute command line!"});
}

TEST_F(RunnerTest, ProgressCountsMarksReadOneByteAtATime) {
  progress.max = 10;
  progress.position = 2;  // the caller's starting position is kept
  Runner().RunUnpacker(Replay(Fixture("extraction.txt"), "--chunk 1"), true);
  EXPECT_EQ(progress.position, 2 + 6);
  EXPECT_EQ(progress.taskbarPosition, 8);
  EXPECT_EQ(progress.taskbarMax, 10);
}

TEST_F(RunnerTest, WithoutProgressModeTheBarStays) {
  Runner().RunUnpacker(Replay(Fixture("extraction.txt")), false);
  EXPECT_EQ(progress.position, 0);
  EXPECT_EQ(progress.taskbarPosition, -1);
}

TEST_F(RunnerTest, WindowsUnpackerStartsThroughTheLauncher) {
  // A Windows executable in the program folder and a launcher that records its arguments.
  state.ProgramFolder = scratch_;
  state.UnpackerFileName = "innounp.exe";
  std::ofstream(scratch_ + "innounp.exe", std::ios::binary) << "MZ\x90\0fake";
  const std::string launcher = scratch_ + "launcher.sh";
  std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                             "echo '; Version detected: 5500'\n";
  chmod(launcher.c_str(), 0700);
  options.launcher = "\"" + launcher + "\" --quiet";

  const std::string output =
      Runner().RunUnpacker("innounp.exe -x -d\"/out/my folder/\" \"/in/set up.exe\" a\\b.txt");
  EXPECT_EQ(output, "; Version detected: 5500\n");
  EXPECT_EQ(ReadWholeFile(scratch_ + "args.txt"),
            "--quiet\n" + scratch_ + "innounp.exe\n-x\n-d/out/my folder/\n/in/set up.exe\na\\b.txt\n");
}

TEST_F(RunnerTest, LogButtonOfTheLastMessageOpensTheLog) {
  const std::string recording =
      Recording("Could not find a necessary file\nError (EOutOfMemory) 'x' at address 00401000\n");
  messages.answers = {MsgResult::Ok, MsgResult::Abort};
  EXPECT_EQ(Runner().RunUnpacker(Replay(recording)), "error");
  EXPECT_TRUE(log.shownByRunner);

  log = LogRecorder();
  messages = MessageRecorder();
  messages.answers = {MsgResult::Abort, MsgResult::Ok};  // only the last dialog counts
  Runner().RunUnpacker(Replay(recording));
  EXPECT_FALSE(log.shownByRunner);
}

TEST_F(RunnerTest, QuietRunDropsTheVersionLineAndEndsEveryLineWithCrLf) {
  const std::string recording = Recording("; Version detected: 5500\nHelp text\r\nlast");
  EXPECT_EQ(Runner().RunUnpackerQuiet(Replay(recording, "--chunk 4"), false, false),
            "Help text\r\nlast\r\n");
  EXPECT_EQ(log.setTextCalls + log.appendCalls, 0);  // the quiet run leaves the log alone
  for (int ms : clock.sleeps) EXPECT_EQ(ms, 10);
}

TEST_F(RunnerTest, QuietRunEndsTheUnpackerWhenItReadsASlice) {
  // The unpacker would keep running; the slice text ends it, split over reads or not.
  const std::string recording =
      Recording("; Version detected: 5500\n#1 {app}\\a.txt\nREADING SLICE /d/setup-1.bin\n");
  progress.max = 5;
  const std::string result =
      Runner().RunUnpackerQuiet(Replay(recording, "--chunk 3 --hang"), true, true);
  EXPECT_EQ(result, "#1 {app}\\a.txt\r\nREADING SLICE /d/setup-1.bin\r\n");
  EXPECT_EQ(progress.position, 1);
  EXPECT_EQ(progress.taskbarPosition, -1);
}

TEST_F(RunnerTest, QuietRunReturnsTheOutputSoFarWhenStopped) {
  const std::string recording = Recording("; Version detected: 5500\nfirst\n");
  pump.onCall = [&](int call) {
    if (call == 20) state.StopFlag = true;
  };
  const std::string result = Runner().RunUnpackerQuiet(Replay(recording, "--hang"), false, false);
  EXPECT_EQ(pump.calls, 20);
  EXPECT_EQ(std::string("; Version detected: 5500\nfirst\n").rfind(result, 0), 0u);
}

}  // namespace
}  // namespace tavrix::test
