#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

#include "runner_fixture.h"
#include "unpacker/failure_table.h"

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
  const RunResult result = Runner().RunUnpacker(Replay(Fixture("listing.txt"), "--chunk 13"));
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(log.contents, expected);
  EXPECT_EQ(log.appendCalls, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RunnerTest, VisibleLogReceivesCompleteLinesWhileTheUnpackerRuns) {
  log.showing = true;
  const std::string recording = Fixture("no-final-break.txt");
  const std::string output = ReadWholeFile(recording);
  // The unpacker prints everything and then keeps running: lines that reach the log
  // meanwhile arrived during the run. Stop once the last complete line is there.
  events.beforeWait = [&] {
    if (log.contents.find("Reading slice") != std::string::npos) stopFlag = true;
  };
  const RunResult result = Runner().RunUnpacker(Replay(recording, "--chunk 5 --hang"));
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  EXPECT_EQ(output.rfind(result.output, 0), 0u);  // what had arrived, in order
  EXPECT_NE(result.output.find("Reading slice"), std::string::npos);
  // Nothing is lost: an unfinished last line comes before the stop notice.
  EXPECT_EQ(log.contents, AsLogLines(result.output) + "\nBreak...\n");
  EXPECT_EQ(log.setTextCalls, 0);
}

TEST_F(RunnerTest, LastLineWithoutLineBreakReachesTheLog) {
  const std::string recording = Fixture("no-final-break.txt");
  const std::string output = ReadWholeFile(recording);
  for (bool showing : {true, false}) {
    SCOPED_TRACE(showing ? "log visible" : "log hidden");
    log = LogRecorder();
    log.showing = showing;
    EXPECT_EQ(Runner().RunUnpacker(Replay(recording, "--chunk 3")).output, output);
    EXPECT_EQ(log.contents, showing ? AsLogLines(output) : output);
  }
}

TEST_F(RunnerTest, StopKillsTheUnpackerAndReportsAStopEvenAfterAFailureText) {
  const std::string pidFile = scratch_ + "pid";
  const std::string recording = Fixture("not-installer.txt");
  const std::string failureText = "setup files are corrupted";
  // Stops once the failure text has arrived, while the unpacker still runs.
  int waitsAfterStop = 0;
  log.showing = true;
  events.beforeWait = [&] {
    if (stopFlag) ++waitsAfterStop;
    if (log.contents.find(failureText) != std::string::npos) stopFlag = true;
  };
  const RunResult result = Runner().RunUnpacker(Replay(recording, "--hang --pid-file " + pidFile));
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  EXPECT_EQ(waitsAfterStop, 0);  // seen before the loop waits again
  EXPECT_TRUE(messages.shown.empty());
  const pid_t pid = std::stoi(ReadWholeFile(pidFile));
  EXPECT_EQ(kill(pid, 0), -1);  // killed and reaped
  EXPECT_EQ(errno, ESRCH);
  ASSERT_GE(log.contents.size(), 10u);
  EXPECT_EQ(log.contents.substr(log.contents.size() - 10), "\nBreak...\n");
}

TEST_F(RunnerTest, MissingProgramReportsAndReturnsEmpty) {
  unpackerName = "no-such-unpacker.exe";
  const RunResult result = Runner().RunUnpacker(Replay(Fixture("listing.txt")));
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.failureRow, 0);
  EXPECT_EQ(result.output, "");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Unable to execute command line!");
  EXPECT_EQ(messages.shown[0].kind, MsgKind::Error);
  EXPECT_EQ(messages.shown[0].buttons, MsgButton::Ok);
  EXPECT_EQ(progress.timerStops, 1);

  messages.shown.clear();
  EXPECT_EQ(Runner().RunUnpackerQuiet(Replay(Fixture("listing.txt")), false, false).outcome, RunOutcome::Failed);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unable to execute command line!"});
}

// The pipe of a run with progress rests between reads: the unpacker ends during a rest, and
// what it wrote last must still be read.
TEST_F(RunnerTest, ProgressCountsMarksReadOneByteAtATime) {
  progress.max = 10;
  progress.position = 2;  // the caller's starting position is kept
  const RunResult result = Runner().RunUnpacker(Replay(Fixture("extraction.txt"), "--chunk 1"), true);
  EXPECT_EQ(result.output, ReadWholeFile(Fixture("extraction.txt")));
  // Five files: the "#1" in the name "data #1.dat" is no mark.
  EXPECT_EQ(progress.position, 2 + 5);
  EXPECT_EQ(progress.taskbarPosition, 7);
  EXPECT_EQ(progress.taskbarMax, 10);
}

// An event port whose timers never fire: only the pipe and the unpacker's end move a run.
class TimersThatNeverFire : public EventsRecorder {
 public:
  std::unique_ptr<Watch> Every(int, std::function<void()>) override { return std::make_unique<Inert>(); }

 private:
  struct Inert : Watch {};
};

// A resting pipe is read on as soon as the unpacker ends, not when the rest is over: the
// last lines of a run come at its end, not a rest later.
TEST_F(RunnerTest, ARestingPipeIsReadOnWhenTheUnpackerEnds) {
  TimersThatNeverFire frozen;
  int turns = 0;
  frozen.beforeWait = [&] {
    if (++turns > 100) stopFlag = true;  // ten seconds of the port's longest wait
  };
  const RunResult result =
      UnpackerRunner(environment, texts, {messages, log, progress, frozen})
          .RunUnpacker(Replay(Fixture("extraction.txt")), true);
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  EXPECT_EQ(result.output, ReadWholeFile(Fixture("extraction.txt")));
}

TEST_F(RunnerTest, WithoutProgressModeTheBarStays) {
  Runner().RunUnpacker(Replay(Fixture("extraction.txt")), false);
  EXPECT_EQ(progress.position, 0);
  EXPECT_EQ(progress.taskbarPosition, -1);
}

TEST_F(RunnerTest, WindowsUnpackerStartsThroughTheLauncher) {
  // A Windows executable in the program folder and a launcher that records its arguments.
  environment.programFolder = scratch_;
  std::ofstream(scratch_ + "innounp.exe", std::ios::binary) << "MZ\x90\0fake";
  const std::string launcher = scratch_ + "launcher.sh";
  std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                             "echo '; Version detected: 5500'\n";
  chmod(launcher.c_str(), 0700);
  environment.launcher = "\"" + launcher + "\" --quiet";

  const std::string output =
      Runner().RunUnpacker("innounp.exe -x -d\"/out/my folder/\" \"/in/set up.exe\" a\\b.txt").output;
  EXPECT_EQ(output, "; Version detected: 5500\n");
  EXPECT_EQ(ReadWholeFile(scratch_ + "args.txt"),
            "--quiet\n" + scratch_ + "innounp.exe\n-x\n-d/out/my folder/\n/in/set up.exe\na\\b.txt\n");
}

TEST_F(RunnerTest, LogButtonOfTheLastMessageOpensTheLog) {
  const std::string recording =
      Recording("Could not find a necessary file\nError (EOutOfMemory) 'x' at address 00401000\n");
  messages.answers = {MsgResult::Ok, MsgResult::Abort};
  const RunResult result = Runner().RunUnpacker(Replay(recording));
  EXPECT_EQ(result.outcome, RunOutcome::Failed);
  EXPECT_EQ(result.failureRow, 8);  // the first row that applied: the missing slice
  EXPECT_TRUE(log.shownByRunner);

  log = LogRecorder();
  messages = MessageRecorder();
  messages.answers = {MsgResult::Abort, MsgResult::Ok};  // only the last dialog counts
  Runner().RunUnpacker(Replay(recording));
  EXPECT_FALSE(log.shownByRunner);
}

TEST_F(RunnerTest, QuietRunDropsTheVersionLineAndEndsEveryLineWithCrLf) {
  const std::string recording = Recording("; Version detected: 5500\nHelp text\r\nlast");
  EXPECT_EQ(Runner().RunUnpackerQuiet(Replay(recording, "--chunk 4"), false, false).output,
            "Help text\r\nlast\r\n");
  EXPECT_EQ(log.setTextCalls + log.appendCalls, 0);  // the quiet run leaves the log alone
}

TEST_F(RunnerTest, QuietRunEndsTheUnpackerWhenItReadsASlice) {
  // The unpacker would keep running; the slice text ends it, split over reads or not.
  const std::string recording =
      Recording("; Version detected: 5500\n#1 {app}\\a.txt\nREADING SLICE /d/setup-1.bin\n");
  progress.max = 5;
  const RunResult result = Runner().RunUnpackerQuiet(Replay(recording, "--chunk 3 --hang"), true, true);
  EXPECT_EQ(result.outcome, RunOutcome::Completed);
  EXPECT_EQ(result.output, "#1 {app}\\a.txt\r\nREADING SLICE /d/setup-1.bin\r\n");
  EXPECT_EQ(progress.position, 1);
  EXPECT_EQ(progress.taskbarPosition, -1);
}

TEST_F(RunnerTest, QuietRunReturnsTheOutputSoFarWhenStopped) {
  const std::string recording = Recording("; Version detected: 5500\nfirst\n");
  // The unpacker prints its lines and keeps running until it is stopped.
  events.beforeWait = [&] { stopFlag = true; };
  const RunResult result = Runner().RunUnpackerQuiet(Replay(recording, "--hang"), false, false);
  EXPECT_EQ(result.outcome, RunOutcome::Stopped);
  EXPECT_EQ(std::string("; Version detected: 5500\nfirst\n").rfind(result.output, 0), 0u);
}


TEST_F(RunnerTest, QuietRunThatEndsAbnormallyFailsWithoutAMessage) {
  const std::string recording = Recording("; Version detected: 5500\n{app}\\secret.dll\n");
  for (const char* ending : {"--signal 9", "--exit 2"}) {
    const RunResult result = Runner().RunUnpackerQuiet(Replay(recording, ending), false, false);
    EXPECT_EQ(result.outcome, RunOutcome::Failed) << ending;
    EXPECT_EQ(result.failureRow, kAbnormalEndRow) << ending;
  }
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace tavrix::test
