// Runs the unpacker as a child process: keeps the interface alive while it works, mirrors
// its output into the log, advances the progress bar, honours Stop, and recognises the
// unpacker's known failures.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/ports.h"
#include "settings/language_texts.h"

namespace tavrix {

namespace platform {
class ChildProcess;
}
struct Failure;

// Verdict words of RunUnpacker; callers compare them after trimming.
inline constexpr std::string_view kVerdictError = "error";
inline constexpr std::string_view kVerdictBreak = "break";

struct RunnerPorts {
  MessagePort& messages;
  LogPort& log;
  ProgressPort& progress;
  PumpPort& pump;
  ClockPort& clock;  // idle passes sleep through it
};

struct RunnerOptions {
  // Command that starts a Windows executable on another host (the Custom launcher setting).
  std::string launcher = "wine";
  // Identification of installers, asked only to word the "not an installer" failure.
  // The default is the installer identification with its default buffer size.
  std::function<bool(const std::string& path)> isInstaller;
  // Administrator rights, asked only to word the "cannot create the directory" failure.
  std::function<bool()> isAdministrator;
};

class UnpackerRunner {
 public:
  UnpackerRunner(AppState& state, const LanguageTexts& texts, RunnerPorts ports,
                 RunnerOptions options = {});

  // The whole output converted from the OEM code page; "error" after a recognised failure
  // was reported; "break" when StopFlag ended the run; empty when nothing could be started.
  // installer: full path of the installer, or empty; used only to word a failure message.
  std::string RunUnpacker(std::string_view commandLine, bool progressMode = false,
                          const std::string& installer = {});

  // For probes: no log and no failure messages. Returns the output's lines, without a
  // first "; Version detected" line, each ended by CR LF; the raw output so far when
  // stopped; empty when nothing could be started. With stopAtSlice the unpacker is ended
  // as soon as it starts reading a slice file.
  std::string RunUnpackerQuiet(std::string_view commandLine, bool stopAtSlice,
                               bool progressMode);

 private:
  bool Start(platform::ChildProcess& child, std::string_view commandLine);
  void AddProgress(std::int64_t marks, bool taskbar);
  std::string FailureText(const Failure& failure, const std::string& installer) const;

  AppState& state_;
  const LanguageTexts& texts_;
  RunnerPorts ports_;
  RunnerOptions options_;
};

}  // namespace tavrix
