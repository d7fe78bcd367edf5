#include "unpacker/runner.h"

#include <vector>

#include "platform/child_process.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/user_rights.h"
#include "core/ascii_text.h"
#include "settings/message_text.h"
#include "unpacker/failure_table.h"
#include "contents/installer_identification.h"
#include "unpacker/output_lines.h"
#include "unpacker/unpacker_command.h"

namespace tavrix {

namespace {

constexpr std::size_t kReadSize = 2500;  // at most this much per pass
constexpr int kIdleSleepMs = 40;
constexpr int kQuietIdleSleepMs = 10;
constexpr std::string_view kSliceText = "reading slice";

// Looks for a lower-case needle in text[from..], lower-casing only A to Z.
bool ContainsFoldedFrom(std::string_view text, std::size_t from, std::string_view needle) {
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && AsciiLower(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return true;
  }
  return false;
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

UnpackerRunner::UnpackerRunner(AppState& state, const LanguageTexts& texts, RunnerPorts ports,
                               RunnerOptions options)
    : state_(state), texts_(texts), ports_(ports), options_(std::move(options)) {
  if (!options_.isInstaller) options_.isInstaller = [](const std::string& path) { return IsInnoSetupInstaller(path); };
  if (!options_.isAdministrator) options_.isAdministrator = platform::UserIsAdministrator;
}

bool UnpackerRunner::Start(platform::ChildProcess& child, std::string_view commandLine) {
  std::string error;
  // Never a bare name: that would let the PATH pick some other program of that name.
  const std::string folder =
      state_.ProgramFolder.empty() ? platform::ExecutableFolder() : state_.ProgramFolder;
  std::vector<std::string> args = UnpackerArguments(commandLine, state_.UnpackerFileName, folder, options_.launcher);
  if (!args.empty() && child.Start(args, &error)) return true;
  ports_.progress.StopElapsedTimer();
  // The process layer names the step that failed first: "pipe: ..." when no pipe was made.
  const bool pipeFailed = error.rfind("pipe", 0) == 0;
  ports_.messages.MsgDlg(PlainError(pipeFailed ? "There was an error creating the pipe!"
                                               : "Unable to execute command line!",
                                    texts_));
  return false;
}

void UnpackerRunner::AddProgress(std::int64_t marks, bool taskbar) {
  if (marks == 0) return;
  const std::int64_t position = ports_.progress.ProgressPosition() + marks;
  ports_.progress.SetProgressPosition(position);
  if (taskbar) ports_.progress.SetTaskbarProgress(position, ports_.progress.ProgressMax());
}

std::string UnpackerRunner::FailureText(const Failure& failure,
                                        const std::string& installer) const {
  std::string key = failure.messageKey;
  if (failure.kind == FailureMessage::NotInstallerOrDamaged) {
    key = (!installer.empty() && !options_.isInstaller(installer)) ? "Msg46" : "Msg60";
  } else if (failure.kind == FailureMessage::CannotCreateDirectory) {
    key = options_.isAdministrator() ? "Msg55" : "Msg56";
  }
  return texts_.Get(key) + texts_.Get("Msg51");
}

std::string UnpackerRunner::RunUnpacker(std::string_view commandLine, bool progressMode,
                                        const std::string& installer) {
  platform::ChildProcess child;
  if (!Start(child, commandLine)) return {};
  LogPort& log = ports_.log;
  log.Clear();

  std::string output;
  std::vector<char> buffer(kReadSize);
  NewLines newLines;  // position of the first character not yet in the log
  bool logFed = false;
  ProgressMarks marks;
  bool running = true;
  std::size_t waiting = 1;  // assume output until the pipe says otherwise
  while (running || waiting > 0) {
    ports_.pump.ProcessPendingEvents();
    waiting = child.BytesAvailable();
    if (waiting > 0) {
      const std::size_t got = child.Read(buffer.data(), kReadSize);
      const std::string chunk = platform::OemToAnsi(std::string_view(buffer.data(), got));
      output += chunk;
      if (log.IsShowing()) {
        logFed = true;
        std::vector<std::string> lines = newLines.TakeComplete(output);
        if (!lines.empty()) {
          log.AppendLines(lines);
          log.ScrollToEnd();
        }
      }
      if (progressMode) AddProgress(marks.Count(chunk), true);
    } else {
      ports_.clock.SleepMilliseconds(kIdleSleepMs);
    }

    if (state_.StopFlag) {
      child.Terminate();
      if (log.IsShowing()) {
        std::vector<std::string> lines = newLines.TakeRest(output);
        lines.push_back("");
        lines.push_back("Break...");
        log.AppendLines(lines);
      } else {
        log.SetText(output + "\nBreak...\n");
      }
      log.ScrollToEnd();
      return std::string(kVerdictBreak);
    }

    running = child.IsRunning();
    if (!running) waiting = child.BytesAvailable();  // drain what is left
  }

  const std::vector<Failure> failures = FindFailures(output);
  if (!failures.empty()) {
    int lastButton = 0;
    for (const Failure& failure : failures) {
      ports_.progress.StopElapsedTimer();
      MessageRequest request;
      request.text = FailureText(failure, installer);
      request.kind = MsgKind::UnpackerError;
      request.buttons = MsgButton::Ok | MsgButton::Abort;  // Abort carries the Log caption
      request.captions = {texts_.Get("MsgDlgBtn3"), texts_.Get("MsgDlgBtn9")};
      lastButton = ports_.messages.MsgDlg(request);
    }
    log.SetText(output);
    log.ScrollToEnd();
    if (lastButton == MsgResult::Abort) log.Show();
    return std::string(kVerdictError);
  }

  if (log.IsShowing() && logFed) {
    std::vector<std::string> rest = newLines.TakeRest(output);
    if (!rest.empty()) log.AppendLines(rest);
  } else {
    log.SetText(output);
  }
  log.ScrollToEnd();
  return output;
}

std::string UnpackerRunner::RunUnpackerQuiet(std::string_view commandLine, bool stopAtSlice,
                                             bool progressMode) {
  platform::ChildProcess child;
  if (!Start(child, commandLine)) return {};

  std::string output;
  std::vector<char> buffer(kReadSize);
  ProgressMarks marks;
  bool sliceSeen = false;
  bool running = true;
  std::size_t waiting = 1;
  while (running || waiting > 0) {
    ports_.pump.ProcessPendingEvents();
    if (state_.StopFlag) {
      child.Terminate();
      return output;
    }
    waiting = child.BytesAvailable();
    if (waiting > 0) {
      const std::size_t got = child.Read(buffer.data(), kReadSize);
      const std::size_t before = output.size();
      output += platform::OemToAnsi(std::string_view(buffer.data(), got));
      if (stopAtSlice && !sliceSeen) {
        // Only the new text and the tail a split text could start in need a look.
        const std::size_t from = before >= kSliceText.size() ? before - kSliceText.size() + 1 : 0;
        if (ContainsFoldedFrom(output, from, kSliceText)) {
          sliceSeen = true;
          child.Terminate();  // the loop drains what is still in the pipe
        }
      }
      if (progressMode) {
        AddProgress(marks.Count(std::string_view(output).substr(before)), false);
      }
    } else {
      ports_.clock.SleepMilliseconds(kQuietIdleSleepMs);
    }
    running = child.IsRunning();
    if (!running) waiting = child.BytesAvailable();
  }
  return QuietResult(output);
}

}  // namespace tavrix
