// The ports through which logic talks to the user. The GUI implements them with windows;
// tests implement them with recorders that answer on script. Logic never opens a window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tavrix {

// Message kinds of the one message dialog.
enum class MsgKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, UnpackerError = 4 };

// Button bits; each button has a fixed result code (see MsgResult).
namespace MsgButton {
constexpr unsigned Yes = 1, No = 2, Ok = 4, Cancel = 8, Abort = 16, Retry = 32, Ignore = 64,
                   All = 128, NoToAll = 256, YesToAll = 512, Help = 1024;
}
namespace MsgResult {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8,
              NoToAll = 9, YesToAll = 10;
}

struct MessageRequest {
  std::string text;
  MsgKind kind = MsgKind::Information;
  unsigned buttons = MsgButton::Ok;
  std::vector<std::string> captions;  // for the buttons present, in their fixed order
  std::string owner;                  // object name of the owner window, empty for none
  bool showChoices = false;
  int defaultChoice = 0;
};

class MessagePort {
 public:
  virtual ~MessagePort() = default;
  // Shows the message and returns the button's result code, or the chosen action.
  virtual int MsgDlg(const MessageRequest& request) = 0;
};

// The unpacker log window, as far as the runner uses it.
class LogPort {
 public:
  virtual ~LogPort() = default;
  virtual bool IsShowing() const = 0;  // visible and not minimised
  virtual void Clear() = 0;
  virtual void AppendLines(const std::vector<std::string>& lines) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void ScrollToEnd() = 0;  // caret to the end, last line in view
  virtual void Show() = 0;
};

// Status texts, the progress strip, the taskbar and the elapsed-time timer.
class ProgressPort {
 public:
  virtual ~ProgressPort() = default;
  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual void SetProgressMax(std::int64_t max) = 0;
  virtual void SetProgressPosition(std::int64_t position) = 0;
  virtual std::int64_t ProgressPosition() const = 0;
  virtual std::int64_t ProgressMax() const = 0;
  virtual void SetTaskbarProgress(std::int64_t position, std::int64_t max) = 0;
  virtual void StopElapsedTimer() = 0;  // Timer3
};

// "Let pending window messages run."
class PumpPort {
 public:
  virtual ~PumpPort() = default;
  virtual void ProcessPendingEvents() = 0;
};

// Time and sounds where the logic needs them.
class ClockPort {
 public:
  virtual ~ClockPort() = default;
  virtual std::int64_t NowMilliseconds() const = 0;
  virtual void SleepMilliseconds(int ms) = 0;
};

// Ports that do nothing: a default for code paths without a user.
class NullLog final : public LogPort {
 public:
  bool IsShowing() const override { return false; }
  void Clear() override {}
  void AppendLines(const std::vector<std::string>&) override {}
  void SetText(const std::string&) override {}
  void ScrollToEnd() override {}
  void Show() override {}
};

class NullPump final : public PumpPort {
 public:
  void ProcessPendingEvents() override {}
};

}  // namespace tavrix
