// Runs the unpacker as a child process: reads its output as the event loop reports it,
// mirrors it into the log, advances the progress bar, honours Stop, and recognises the
// unpacker's known failures.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/ports.h"
#include "platform/code_page.h"
#include "settings/language_texts.h"
#include "unpacker/run_result.h"

namespace tavrix {

struct Failure;
class LogFeed;

// What the runner needs of the program around it.
struct RunnerEnvironment {
  // Folder of the unpacker, ending with the separator; empty: the program's own folder.
  std::string programFolder;
  // The unpacker's file name, which every command line begins with and which may hold
  // blanks of its own; none: the command line's first word. Read at each run.
  const std::string* unpackerFileName = nullptr;
  // Command that starts a Windows executable on another host (the Custom launcher setting).
  std::string launcher = "wine";
  // The unpacker prints in the OEM code page; the program works in the ANSI one.
  platform::CodePages codePages = platform::SystemCodePages();
  // Read, never cleared: a run ends as soon as it is set. None: runs are never stopped.
  const bool* stopFlag = nullptr;
  // Identification of installers, asked only to word the "not an installer" failure.
  // None: the failure is worded for a damaged installer.
  std::function<bool(const std::string& path)> isInstaller;
  // Administrator rights, asked only to word the "cannot create the directory" failure.
  // None: the system's answer.
  std::function<bool()> isAdministrator;
};

struct RunnerPorts {
  MessagePort& messages;
  LogPort& log;
  ProgressPort& progress;
  EventPort& events;  // reports output as it arrives; runs wait on it
};

class UnpackerRunner {
 public:
  UnpackerRunner(RunnerEnvironment environment, const LanguageTexts& texts, RunnerPorts ports);

  // The unpacker's whole output; known failures are shown to the user before returning.
  // installer: full path of the installer, or empty; used only to word a failure message.
  RunResult RunUnpacker(std::string_view commandLine, bool progressMode = false,
                        const std::string& installer = {});

  // For probes: no log and no failure messages. A completed run's output holds its lines
  // without a first "; Version detected" line, each ended by CR LF; a stopped one the raw
  // output so far. With stopAtSlice the unpacker is ended as soon as it starts reading a
  // slice file.
  RunResult RunUnpackerQuiet(std::string_view commandLine, bool stopAtSlice, bool progressMode);

  // The unpacker log the runs write to (detections append their quiet runs' output).
  LogPort& Log() const { return ports_.log; }

 private:
  struct ReadOptions;
  class Reading;
  RunResult Read(std::string_view commandLine, const ReadOptions& options);
  void FinishLog(const RunResult& result, LogFeed& logLines, bool logFed);
  std::string FailureText(const Failure& failure, const std::string& installer) const;

  RunnerEnvironment environment_;
  const LanguageTexts& texts_;
  RunnerPorts ports_;
};

}  // namespace tavrix
