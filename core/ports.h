// The ports through which logic talks to the user. The GUI implements them with windows;
// tests implement them with recorders that answer on script. Logic never opens a window.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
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

// The main window's status panels, left to right.
namespace StatusPanel {
constexpr int Files = 0;          // number of files listed
constexpr int Size = 1;           // their total size
constexpr int SelectedFiles = 2;  // number of selected rows
constexpr int SelectedSize = 3;   // their total size
constexpr int Activity = 4;       // what the program is doing
constexpr int Elapsed = 5;        // time since the job started
constexpr int Version = 6;        // compiler version of the installer
constexpr int Encryption = 7;     // "Enc", shown for encrypted installers
constexpr int Count = 8;
}  // namespace StatusPanel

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

// Time where the logic needs it: the start of the elapsed-time display.
class ClockPort {
 public:
  virtual ~ClockPort() = default;
  virtual std::int64_t NowMilliseconds() const = 0;
};

// The system's short notification sound.
class SoundPort {
 public:
  virtual ~SoundPort() = default;
  virtual void Beep() = 0;
};

// The event loop as the long jobs see it. Work is done in callbacks that whichever event
// loop runs calls, so an open menu or a modal dialog of the program, which run loops of
// their own, never stall a job. A caller that needs the job's end waits by letting the
// loop run.
class EventPort {
 public:
  // Ends its callbacks when destroyed.
  class Watch {
   public:
    virtual ~Watch() = default;
  };
  virtual ~EventPort() = default;
  // Calls onReady whenever the pipe's read end has data or has been closed by the writer.
  virtual std::unique_ptr<Watch> WatchReadable(std::intptr_t handle, std::function<void()> onReady) = 0;
  // Calls onTick every intervalMs milliseconds; 0 means whenever the loop is otherwise idle.
  virtual std::unique_ptr<Watch> Every(int intervalMs, std::function<void()> onTick) = 0;
  // Runs the event loop until at least one callback or other event was handled.
  virtual void WaitForEvents() = 0;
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
