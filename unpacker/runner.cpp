#include "unpacker/runner.h"

#include <memory>
#include <vector>

#include "core/ascii_text.h"
#include "platform/child_process.h"
#include "platform/folders.h"
#include "platform/user_rights.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "unpacker/failure_table.h"
#include "unpacker/log_feed.h"
#include "unpacker/output_lines.h"
#include "unpacker/unpacker_command.h"

namespace tavrix {

namespace {

// At most this much per read. The pipe is read when the event loop says it is ready, and
// every read is a system call: large reads keep their number small for large outputs.
constexpr std::size_t kReadSize = 64 * 1024;
// Room the output starts with. It is only address space until written, and it spares a
// large listing the copies of a growing text.
constexpr std::size_t kOutputRoom = 16 * 1024 * 1024;
// How often a run looks at the stop flag when no output arrives: well inside the 100 ms
// in which a Stop must take effect.
constexpr int kStopCheckMs = 40;
// How long a stopped unpacker has to remove its half-written file before it is killed.
constexpr int kStopGraceMs = 2000;
// Once the output has ended, the process is looked at this often until it is reaped.
constexpr int kReapCheckMs = 1;
// An extraction names each file as it starts it, so its pipe would wake the loop once per
// file: a drained pipe is left to fill this long before it is read again. Progress still
// moves a hundred times a second, and a pipe that comes full is read on at once, as is
// one whose unpacker has ended (its last lines are not left waiting for the rest's end).
constexpr int kRestMs = 10;
constexpr std::string_view kSliceText = "reading slice";

// Where a lower-case needle starts in text[from..], lower-casing only A to Z; npos if nowhere.
std::size_t FindFoldedFrom(std::string_view text, std::size_t from, std::string_view needle) {
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && AsciiLower(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

// Lines of the quiet variant's result, each ended by CR LF, without the version line.
std::string QuietResult(std::string_view output) {
  NewLines splitter;
  std::vector<std::string> lines = splitter.TakeRest(output);
  std::string result;
  result.reserve(output.size() + lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 && lines[i].find("; Version detected") != std::string::npos) continue;
    result += lines[i];
    result += "\r\n";
  }
  return result;
}

MessageRequest PlainError(std::string text, const LanguageTexts& texts) {
  return OkMessage(std::move(text), MsgKind::Error, texts);
}

}  // namespace

struct UnpackerRunner::ReadOptions {
  bool feedLog = false;      // complete lines go to the log while it is showing
  bool progress = false;     // "#"-digit marks advance the progress bar
  bool taskbar = false;      // ... and the taskbar button
  bool stopAtSlice = false;  // the unpacker is ended when it starts reading a slice
};

// One run's reading, driven by the event loop: each callback reads what the pipe holds,
// so the output is taken in whichever loop runs, the runner's own or a menu's.
class UnpackerRunner::Reading {
 public:
  Reading(platform::ChildProcess& child, const ReadOptions& options, const RunnerEnvironment& environment,
          RunnerPorts ports)
      : child_(child), options_(options), environment_(environment), ports_(ports), buffer_(kReadSize) {
    kept_.Reserve(kOutputRoom);
  }

  void OnReady() {
    if (stopped_ || CheckStop()) return;
    const std::size_t got = child_.Read(buffer_.data(), kReadSize);
    if (got == 0) {
      if (child_.OutputEnded()) readWatch_.reset();  // a closed pipe would report ready forever
      return;
    }
    if (options_.progress && got < kReadSize) Rest();
    const std::string& output = kept_.Text();
    const std::size_t before = output.size();
    const std::string_view raw(buffer_.data(), got);
    const platform::CodePages& pages = environment_.codePages;
    const std::string_view chunk =
        pages.oem == pages.ansi ? kept_.Append(raw) : kept_.Append(platform::ConvertText(raw, pages.oem, pages.ansi));
    if (kept_.Overflowed()) {
      // A flood: nothing after this could be used, so the unpacker is not waited for.
      endedByUs_ = true;
      child_.Terminate();
      readWatch_.reset();
      return;
    }

    if (options_.feedLog && ports_.log.IsShowing()) {
      logFed_ = true;
      std::vector<std::string> lines = logFeed_.TakeComplete(output);
      if (!lines.empty()) {
        ports_.log.AppendLines(lines);
        ports_.log.ScrollToEnd();
      }
    }
    if (options_.stopAtSlice && !sliceEnded_) {
      if (!sliceSeen_) {
        // Only the new text and the tail a split text could start in need a look.
        const std::size_t from = before >= kSliceText.size() ? before - kSliceText.size() + 1 : 0;
        sliceAt_ = FindFoldedFrom(output, from, kSliceText);
        sliceSeen_ = sliceAt_ != std::string::npos;
      }
      // The slice's line is read to its end; what is still in the pipe then is read on.
      if (sliceSeen_ && output.find('\n', sliceAt_) != std::string::npos) {
        sliceEnded_ = true;
        endedByUs_ = true;
        child_.Terminate();
      }
    }
    if (options_.progress) AddProgress(marks_.Count(chunk));
    CheckStop();
  }

  // After a turn of the loop: the pipe is watched again once its rest is over.
  void EndRestWhenOver() {
    if (restOver_) EndRest();
  }

  // Ends the run when the stop flag is set; true once it has. The log says so at once,
  // even while a menu's loop keeps the runner's own loop from going on.
  bool CheckStop() {
    if (!stopped_ && environment_.stopFlag && *environment_.stopFlag) {
      // Asked first, so the unpacker removes the file it was writing; killed if it lingers.
      child_.Interrupt(kStopGraceMs);
      stopped_ = true;
      readWatch_.reset();
      restTimer_.reset();
      exitWatch_.reset();
      if (options_.feedLog) LogTheStop();
    }
    return stopped_;
  }

  // Stopped, or the output has ended and the process is gone.
  bool Done() { return stopped_ || (OutputEnded() && !child_.IsRunning()); }
  bool OutputEnded() const { return !readWatch_ && !restTimer_; }

  void WatchOutput() {
    readWatch_ = ports_.events.WatchReadable(child_.ReadHandle(), [this] { OnReady(); });
  }
  std::string& Output() { return kept_.Text(); }
  LogFeed& LogLines() { return logFeed_; }
  bool LogFed() const { return logFed_; }
  bool Stopped() const { return stopped_; }
  bool Overflowed() const { return kept_.Overflowed(); }
  // The runner ended the unpacker itself (a slice reached, a flood): its end says nothing.
  bool EndedByUs() const { return endedByUs_; }

 private:
  // The log ends with "Break...": after the lines still missing when it shows them as
  // they come, else after the whole output.
  void LogTheStop() {
    LogPort& log = ports_.log;
    const std::string& output = kept_.Text();
    if (log.IsShowing() && !logFeed_.Exhausted()) {
      std::vector<std::string> lines = logFeed_.TakeRest(output);
      if (!logFeed_.Exhausted()) {
        lines.push_back("");
        lines.push_back("Break...");
        log.AppendLines(lines);
        log.ScrollToEnd();
        return;
      }
    }
    log.SetText(LogTail(output) + "\nBreak...\n");
    log.ScrollToEnd();
  }

  // The watch goes (from within its own callback, as at the output's end) and a timer
  // marks the rest's end; the loop watches again after that turn.
  void Rest() {
    readWatch_.reset();
    restTimer_ = ports_.events.Every(kRestMs, [this] { restOver_ = true; });
    // Ended at once, from whichever loop turns: the exit handle stays readable.
    if (child_.ExitHandle() >= 0)
      exitWatch_ = ports_.events.WatchReadable(child_.ExitHandle(), [this] { EndRest(); });
  }

  void EndRest() {
    restTimer_.reset();
    exitWatch_.reset();
    restOver_ = false;
    if (!stopped_) WatchOutput();
  }

  void AddProgress(std::int64_t marks) {
    if (marks == 0) return;
    ProgressPort& progress = ports_.progress;
    const std::int64_t position = progress.ProgressPosition() + marks;
    progress.SetProgressPosition(position);
    if (options_.taskbar) progress.SetTaskbarProgress(position, progress.ProgressMax());
  }

  platform::ChildProcess& child_;
  const ReadOptions& options_;
  const RunnerEnvironment& environment_;
  RunnerPorts ports_;
  std::vector<char> buffer_;
  std::unique_ptr<EventPort::Watch> readWatch_;
  std::unique_ptr<EventPort::Watch> restTimer_;  // while the pipe rests
  std::unique_ptr<EventPort::Watch> exitWatch_;  // ends the rest when the unpacker ends
  bool restOver_ = false;
  KeptOutput kept_;
  LogFeed logFeed_;  // what of the output the log has had
  ProgressMarks marks_;
  bool endedByUs_ = false;
  bool logFed_ = false;
  bool sliceSeen_ = false;
  std::size_t sliceAt_ = 0;  // where the slice text starts
  bool sliceEnded_ = false;
  bool stopped_ = false;
};

UnpackerRunner::UnpackerRunner(RunnerEnvironment environment, const LanguageTexts& texts, RunnerPorts ports)
    : environment_(std::move(environment)), texts_(texts), ports_(ports) {
  if (!environment_.isAdministrator) environment_.isAdministrator = platform::UserIsAdministrator;
}

std::string UnpackerRunner::FailureText(const Failure& failure, const std::string& installer) const {
  std::string key = failure.messageKey;
  if (failure.kind == FailureMessage::NotInstallerOrDamaged) {
    const bool noInstaller = !installer.empty() && environment_.isInstaller && !environment_.isInstaller(installer);
    key = noInstaller ? kNotAnInstaller : kSetupFilesCorrupted;
  } else if (failure.kind == FailureMessage::CannotCreateDirectory) {
    key = environment_.isAdministrator() ? kCannotCreateFolder : kCannotCreateFolderTryAdmin;
  }
  // An error the table cannot explain is quoted: it names the cause ("No space left on
  // device") that would otherwise be found only in the log.
  if (key == kUnknownUnpackerError && !failure.line.empty()) return texts_.Get(key) + "\n\n" + failure.line + texts_.Get(kSeeUnpackerLog);
  return texts_.Get(key) + texts_.Get(kSeeUnpackerLog);
}

// The one read loop of both variants. The result holds the raw output; Stopped when the
// stop flag ended the run; Failed with row 0 when nothing could be started.
RunResult UnpackerRunner::Read(std::string_view commandLine, const ReadOptions& options) {
  RunResult result;
  platform::ChildProcess child;
  std::string error;
  // Never a bare name: that would let the PATH pick some other program of that name.
  const std::string folder =
      environment_.programFolder.empty() ? platform::ExecutableFolder() : environment_.programFolder;
  std::string_view unpacker;
  if (environment_.unpackerFileName) unpacker = *environment_.unpackerFileName;
  const std::vector<std::string> args = UnpackerArguments(commandLine, unpacker, folder, environment_.launcher);
  if (args.empty() || !child.Start(args, &error)) {
    ports_.progress.StopElapsedTimer();
    // The process layer names the step that failed first: "pipe: ..." when no pipe was made.
    const bool pipeFailed = error.rfind("pipe", 0) == 0;
    ports_.messages.MsgDlg(PlainError(pipeFailed ? "There was an error creating the pipe!"
                                                 : "Unable to execute command line!",
                                      texts_));
    return result;
  }
  if (options.feedLog) ports_.log.Clear();

  Reading reading(child, options, environment_, ports_);
  EventPort& events = ports_.events;
  reading.WatchOutput();
  const auto stopCheck = events.Every(kStopCheckMs, [&reading] { reading.CheckStop(); });
  std::unique_ptr<EventPort::Watch> reapCheck;
  while (!reading.CheckStop() && !reading.Done()) {
    if (reading.OutputEnded() && !reapCheck) reapCheck = events.Every(kReapCheckMs, [] {});
    events.WaitForEvents();
    reading.EndRestWhenOver();
  }

  result.outcome = reading.Stopped() ? RunOutcome::Stopped : RunOutcome::Completed;
  result.output = std::move(reading.Output());
  result.overflowed = reading.Overflowed();
  if (!reading.Stopped() && !reading.EndedByUs()) {
    result.exitCode = child.ExitCode();
    result.endSignal = child.EndSignal();
  }
  if (options.feedLog) FinishLog(result, reading.LogLines(), reading.LogFed());
  return result;
}

// The log after a completed run: the rest of the lines when it showed them as they came,
// else the whole output. (A stopped run has told the log already.)
void UnpackerRunner::FinishLog(const RunResult& result, LogFeed& logLines, bool logFed) {
  LogPort& log = ports_.log;
  if (result.Stopped()) return;
  std::vector<std::string> rest;
  if (log.IsShowing() && logFed && !logLines.Exhausted()) rest = logLines.TakeRest(result.output);
  if (log.IsShowing() && logFed && !logLines.Exhausted()) {
    if (!rest.empty()) log.AppendLines(rest);
  } else {
    log.SetText(LogTail(result.output));
  }
  log.ScrollToEnd();
}

RunResult UnpackerRunner::RunUnpacker(std::string_view commandLine, bool progressMode,
                                      const std::string& installer) {
  ReadOptions options;
  options.feedLog = true;
  options.progress = progressMode;
  options.taskbar = true;
  RunResult result = Read(commandLine, options);
  if (!result.Completed()) return result;

  // The unpacker's own failure texts first; a run that printed none is still a failure
  // when it was flooded, killed or exited with a non-zero status: what it printed is
  // only part of its work.
  std::vector<std::pair<int, std::string>> reports;
  for (const Failure& failure : FindFailures(result.output))
    reports.emplace_back(failure.row, FailureText(failure, installer));
  if (reports.empty() && result.overflowed) {
    reports.emplace_back(kOutputTooLargeRow, OutputTooLargeText(KeptOutput::kMaxTotal) + texts_.Get(kSeeUnpackerLog));
  } else if (reports.empty() && (result.endSignal > 0 || result.exitCode > 0)) {
    reports.emplace_back(kAbnormalEndRow, AbnormalEndText(result.endSignal, result.exitCode) + texts_.Get(kSeeUnpackerLog));
  }
  if (reports.empty()) return result;
  int lastButton = 0;
  for (const auto& report : reports) {
    ports_.progress.StopElapsedTimer();
    MessageRequest request;
    request.text = report.second;
    request.kind = MsgKind::UnpackerError;
    request.buttons = MsgButton::Ok | MsgButton::Abort;  // Abort carries the Log caption
    request.captions = {texts_.Get(kButtonOk), texts_.Get(kButtonLog)};
    lastButton = ports_.messages.MsgDlg(request);
  }
  // The raw output stays readable in the log.
  ports_.log.SetText(LogTail(result.output));
  ports_.log.ScrollToEnd();
  if (lastButton == MsgResult::Abort) ports_.log.Show();
  result.outcome = RunOutcome::Failed;
  result.failureRow = reports.front().first;
  return result;
}

RunResult UnpackerRunner::RunUnpackerQuiet(std::string_view commandLine, bool stopAtSlice, bool progressMode) {
  ReadOptions options;
  options.progress = progressMode;
  options.stopAtSlice = stopAtSlice;
  RunResult result = Read(commandLine, options);
  // A probe that was flooded or ended abnormally tells nothing; it shows no message.
  if (result.Completed() && (result.overflowed || result.endSignal > 0 || result.exitCode > 0)) {
    result.outcome = RunOutcome::Failed;
    result.failureRow = result.overflowed ? kOutputTooLargeRow : kAbnormalEndRow;
    return result;
  }
  if (result.Completed()) result.output = QuietResult(result.output);
  return result;
}

}  // namespace tavrix
