// The extraction job as the main window's Timer2 runs it: the frame around the run (busy
// flag, Stop, progress strip, elapsed time), the plan and its list file, the unpacker's run
// with progress, the renames, dumps and report, then the frame undone and the end action.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "core/ports.h"
#include "extract/extraction_finish.h"
#include "extract/extraction_plan.h"
#include "unpacker/runner.h"

namespace tavrix {

class FileList;

// What the job changes in the main window besides status and progress.
class ExtractionWindowPort {
 public:
  virtual ~ExtractionWindowPort() = default;
  // Running: Stop instead of Extract, the list disabled, the progress strip at job height,
  // the taskbar button in normal progress. Not running: all of it undone, and the list
  // takes the focus unless the list-search box has it.
  virtual void ShowJobFrame(bool running) = 0;
  virtual void StartElapsedTimer(std::int64_t startTick) = 0;  // Timer3
  // The report comes next: flash the taskbar button (Timer4) and beep.
  virtual void Alert() = 0;
  virtual void OpenFolder(const std::string& folder) = 0;
  virtual void CloseProgram() = 0;
};

// A job without a window (a terminal, a benchmark): nothing to show.
class NullExtractionWindow final : public ExtractionWindowPort {
 public:
  void ShowJobFrame(bool) override {}
  void StartElapsedTimer(std::int64_t) override {}
  void Alert() override {}
  void OpenFolder(const std::string&) override {}
  void CloseProgram() override {}
};

struct ExtractionJobContext {
  AppState& state;
  const LanguageTexts& texts;
  MessagePort& messages;
  ProgressPort& progress;
  ClockPort& clock;
  PumpPort& pump;  // lets the window breathe during the long steps after the run
  const FileList& list;
  ExtractionWindowPort& window;
  // The job's runner is made from these, with a progress port that shows visible steps.
  RunnerEnvironment environment;
  LogPort& log;
  EventPort& events;
};

struct ExtractionJobRequest {
  ExtractionJobInput input;  // folder, installer, work folder, unpacker, options, ...
  std::vector<std::size_t> selectedRows;
  std::string codePage;  // FilesList.txt's code page (the unpacker's)
  // The main window's check-mark items and the [Code] view command's state.
  bool dumpRegistry = false;
  bool dumpCode = false;
  bool codeSectionEnabled = false;
  bool dumpIni = false;
  int endAction = 4;  // as stored (MsgDlgRadioAction)
  SectionDumps dumps;
};

struct ExtractionJobResult {
  bool started = false;  // false: the old list file stayed (Msg2), nothing changed
  bool ran = false;      // the unpacker was started
  RunOutcome outcome = RunOutcome::Stopped;
  FinishResult finish;   // report, end action to store, what was done after
};

// Runs the whole job; BusyFlag is set for its length and StopFlag cleared at its end.
ExtractionJobResult RunExtractionJob(const ExtractionJobRequest& request, ExtractionJobContext& context);

}  // namespace tavrix
