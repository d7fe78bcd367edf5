/*
 * Implements the terminal ports. The log keeps the unpacker's last few non-blank lines, the
 * message port prints to stderr and answers by itself, and the progress bar redraws one stderr
 * line. The signal handlers only set two flags. StderrMessages adds the log's tail when it shows
 * an unpacker error. The flags are read later through Raised and PipeClosed, and EndAsThePipeAsks
 * re-raises SIGPIPE once the clean-up is done.
 */
#include "cli/terminal_ports.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "settings/message_text.h"

namespace tavrix::cli {

namespace {

// Both error kinds print as "error"; every other kind prints as "note".
const char* KindWord(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning: return "warning";
    case MsgKind::Error:
    case MsgKind::UnpackerError: return "error";
    default: return "note";
  }
}

std::int64_t NowMs() {
  using namespace std::chrono;
  // A steady clock keeps changes to the wall clock from upsetting the redraw throttle.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// These two flags are the only state the handlers write; sig_atomic_t keeps the writes usable from
// a handler.
volatile std::sig_atomic_t g_stopRaised = 0;
volatile std::sig_atomic_t g_pipeClosed = 0;
struct sigaction g_oldInt {}, g_oldTerm {}, g_oldPipe {};

void OnStopSignal(int signal) {
  g_stopRaised = 1;
  if (signal == SIGPIPE) g_pipeClosed = 1;
}

}  // namespace

void TerminalLog::AppendLines(const std::vector<std::string>& lines) {
  constexpr std::size_t kKept = 6;
  for (const std::string& line : lines) {
    // Lines holding only spaces, tabs or CR are skipped and never push out a kept line.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    lines_.push_back(line);
    // At most six lines are kept, so the seventh non-blank line drops the oldest.
    if (lines_.size() > kKept) lines_.pop_front();
  }
}

void TerminalLog::SetText(const std::string& text) {
  lines_.clear();
  AppendLines(MessageLines(text));
}

int StderrMessages::MsgDlg(const MessageRequest& request) {
  // The extraction's closing report offers actions: a terminal takes none of them.
  if (request.showChoices) {
    if (verbosity_ == Verbosity::Normal) std::fprintf(stderr, "%s\n", PrepareMessageText(request.text).c_str());
    return 4;
  }
  const bool error = request.kind == MsgKind::Error || request.kind == MsgKind::UnpackerError;
  if (error) errorShown_ = true;
  if (error || verbosity_ == Verbosity::Normal) {
    std::string text = PrepareMessageText(request.text);
    // Under Silent only the text's first line is printed.
    if (verbosity_ == Verbosity::Silent) text = text.substr(0, text.find('\n'));
    std::fprintf(stderr, "tavrix-cli: %s: %s\n", KindWord(request.kind), text.c_str());
    // The unpacker's own words, which the window keeps in its log.
    if (request.kind == MsgKind::UnpackerError && log_ && verbosity_ != Verbosity::Silent)
      for (const std::string& line : log_->Tail()) std::fprintf(stderr, "  innounp: %s\n", line.c_str());
  }
  // No wins over Cancel, so a question offering both gets No; anything else gets Ok.
  if (request.buttons & MsgButton::No) return MsgResult::No;
  if (request.buttons & MsgButton::Cancel) return MsgResult::Cancel;
  return MsgResult::Ok;
}

void StderrMessages::Error(const std::string& text) {
  MessageRequest request;
  request.text = text;
  request.kind = MsgKind::Error;
  MsgDlg(request);
}

TerminalProgress::TerminalProgress() : shown_(isatty(STDERR_FILENO) == 1) {}
TerminalProgress::~TerminalProgress() { Finish(); }

void TerminalProgress::SetStatusText(int panel, const std::string& text) {
  if (panel != StatusPanel::Activity) return;
  files_ = text;
  Draw(false);
}

void TerminalProgress::SetProgressMax(std::int64_t max) {
  max_ = max;
  Draw(true);
}

void TerminalProgress::SetProgressPosition(std::int64_t position) {
  position_ = position;
  // A draw is forced once position reaches max, so the final state shows despite the throttle.
  Draw(position >= max_);
}

void TerminalProgress::Draw(bool force) {
  if (!shown_ || max_ <= 0) return;
  const std::int64_t now = NowMs();
  if (!force && now - lastDrawMs_ < 100) return;
  lastDrawMs_ = now;
  constexpr int kWidth = 30;
  const std::int64_t done = std::min(position_, max_);
  // For example, position 50 of max 200 gives 50*30/200 = 7 filled cells and 50*100/200 = 25
  // percent.
  const int filled = static_cast<int>(done * kWidth / max_);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  // \r goes back to the line's start, and ESC[K erases whatever a longer earlier draw left to the
  // right.
  std::fprintf(stderr, "\r[%s] %3d%%  %s / %s %s\x1b[K", bar.c_str(), static_cast<int>(done * 100 / max_),
               std::to_string(done).c_str(), std::to_string(max_).c_str(), files_.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void TerminalProgress::Finish() {
  // Only a bar that was actually drawn is erased, so a non-terminal stderr never receives escape
  // codes.
  if (!drawn_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  drawn_ = false;
}

StopSignal::StopSignal() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_oldInt);
  sigaction(SIGTERM, &action, &g_oldTerm);
  // With SIGPIPE caught, a write to a closed reader fails with an error instead of killing the
  // process.
  sigaction(SIGPIPE, &action, &g_oldPipe);
}

// The previous handlers are kept in globals shared by every StopSignal instance.
StopSignal::~StopSignal() {
  sigaction(SIGINT, &g_oldInt, nullptr);
  sigaction(SIGTERM, &g_oldTerm, nullptr);
  sigaction(SIGPIPE, &g_oldPipe, nullptr);
}

bool StopSignal::Raised() { return g_stopRaised != 0; }

bool StopSignal::PipeClosed() { return g_pipeClosed != 0; }

void StopSignal::EndAsThePipeAsks() {
  if (!PipeClosed()) return;
  // The default action is restored before raising, so the process ends by SIGPIPE and its status
  // reports that.
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
}

}  // namespace tavrix::cli
