// The ports of a program in a terminal: messages on stderr with fixed answers, a progress
// bar on stderr when it is a terminal, and Ctrl+C as the window's Stop.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "core/ports.h"

namespace tavrix::cli {

// The unpacker's log, of which a terminal keeps the last lines: they go with an error.
class TerminalLog final : public LogPort {
 public:
  bool IsShowing() const override { return true; }
  void Clear() override { lines_.clear(); }
  void AppendLines(const std::vector<std::string>& lines) override;
  void SetText(const std::string& text) override;
  void ScrollToEnd() override {}
  void Show() override {}
  const std::deque<std::string>& Tail() const { return lines_; }

 private:
  std::deque<std::string> lines_;
};

// How much a run says on stderr: --quiet only errors, --silent only errors and each in one
// line, without the unpacker's last words.
enum class Verbosity { Normal, Quiet, Silent };

// Prints every message on stderr and answers without asking: "no" to a question, "do
// nothing" to the extraction report. Remembers whether an error was shown.
class StderrMessages final : public MessagePort {
 public:
  explicit StderrMessages(const TerminalLog* log = nullptr) : log_(log) {}
  int MsgDlg(const MessageRequest& request) override;
  bool ErrorShown() const { return errorShown_; }
  void SetVerbosity(Verbosity verbosity) { verbosity_ = verbosity; }
  Verbosity GetVerbosity() const { return verbosity_; }
  // An error of the front end itself (no unpacker, no dialog behind it).
  void Error(const std::string& text);

 private:
  const TerminalLog* log_;
  bool errorShown_ = false;
  Verbosity verbosity_ = Verbosity::Normal;
};

// A one-line bar of files and bytes on stderr, redrawn at most ten times a second;
// nothing at all when stderr is not a terminal.
class TerminalProgress final : public ProgressPort {
 public:
  TerminalProgress();
  ~TerminalProgress() override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetProgressMax(std::int64_t max) override;
  void SetProgressPosition(std::int64_t position) override;
  std::int64_t ProgressPosition() const override { return position_; }
  std::int64_t ProgressMax() const override { return max_; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override {}
  // Clears the bar's line, so what follows starts on a clean line.
  void Finish();
  void Hide() { shown_ = false; }  // --quiet and --silent

 private:
  void Draw(bool force);
  bool shown_ = false;
  bool drawn_ = false;
  std::int64_t max_ = 0, position_ = 0, lastDrawMs_ = 0;
  std::string files_;
};

// Ctrl+C (SIGINT), SIGTERM and a reader of the output that went away (SIGPIPE, as in
// "tavrix-cli list big.exe | head -1") set a flag that Poll() hands to the job's stop flag,
// which ends the unpacker and cleans up as the window's Stop does; a write to the closed
// output then fails instead of ending the program before its clean-up.
class StopSignal {
 public:
  StopSignal();   // installs the handlers
  ~StopSignal();  // restores the previous ones
  static bool Raised();
  static bool PipeClosed();
  // Once everything is cleaned up: after a SIGPIPE, ends the program by that signal, as the
  // shell expects of a program whose reader went away.
  static void EndAsThePipeAsks();
};

}  // namespace tavrix::cli
