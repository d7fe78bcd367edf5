// Recorders for the ports the runner talks through; they answer on script.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ports.h"
#include "platform/poll_events.h"

namespace tavrix::test {

class MessageRecorder : public MessagePort {
 public:
  std::vector<MessageRequest> shown;
  std::vector<int> answers;  // one per dialog; OK when they run out
  std::function<void(const MessageRequest&)> onShow;  // runs while the "dialog" shows

  int MsgDlg(const MessageRequest& request) override {
    shown.push_back(request);
    if (onShow) onShow(request);
    return shown.size() <= answers.size() ? answers[shown.size() - 1] : MsgResult::Ok;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : shown) texts.push_back(r.text);
    return texts;
  }
};

// Keeps the log's contents as the window would show them, one "\n" after each line.
class LogRecorder : public LogPort {
 public:
  bool showing = false;
  std::string contents;
  int appendCalls = 0;
  int setTextCalls = 0;
  bool shownByRunner = false;

  bool IsShowing() const override { return showing; }
  void Clear() override { contents.clear(); }
  void AppendLines(const std::vector<std::string>& lines) override {
    ++appendCalls;
    for (const auto& line : lines) contents += line + "\n";
  }
  void SetText(const std::string& text) override {
    ++setTextCalls;
    contents = text;
  }
  void ScrollToEnd() override {}
  void Show() override { shownByRunner = true; }
};

class ProgressRecorder : public ProgressPort {
 public:
  std::int64_t position = 0, max = 0;
  std::int64_t taskbarPosition = -1, taskbarMax = -1;
  int timerStops = 0;

  void SetStatusText(int, const std::string&) override {}
  void SetProgressMax(std::int64_t value) override { max = value; }
  void SetProgressPosition(std::int64_t value) override { position = value; }
  std::int64_t ProgressPosition() const override { return position; }
  std::int64_t ProgressMax() const override { return max; }
  void SetTaskbarProgress(std::int64_t p, std::int64_t m) override {
    taskbarPosition = p;
    taskbarMax = m;
  }
  void StopElapsedTimer() override { ++timerStops; }
};

// Counts the calls and runs a scripted action on each.
class PumpRecorder : public PumpPort {
 public:
  int calls = 0;
  std::function<void(int call)> onCall;
  void ProcessPendingEvents() override {
    ++calls;
    if (onCall) onCall(calls);
  }
};

// A clock that stands still.
class FixedClock : public ClockPort {
 public:
  std::int64_t now = 0;
  std::int64_t NowMilliseconds() const override { return now; }
};

// The real event loop of programs without windows, with a scripted action before each
// wait: tests act on what has happened so far (output seen, lines filled), never on a
// count of passes.
class EventsRecorder : public platform::PollEvents {
 public:
  std::function<void()> beforeWait;
  void WaitForEvents() override {
    if (beforeWait) beforeWait();
    platform::PollEvents::WaitForEvents();
  }
};

}  // namespace tavrix::test
