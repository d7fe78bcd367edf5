#include "app/extraction_run.h"

#include "app/busy_guard.h"
#include "extract/extraction_job.h"
#include "extract/extraction_progress.h"
#include "platform/worker_thread.h"

namespace tavrix {

namespace {

std::string Status(const LanguageTexts& texts, const char* key) {
  return texts.Get("MainSbt5") + " " + texts.Get(key);
}

// Hands the window only the positions that move its bar by a visible step, while the
// runner keeps counting every file.
class SteppedProgress final : public ProgressPort {
 public:
  SteppedProgress(ProgressPort& window, std::int64_t maximum) : window_(window), steps_(maximum) {}

  void SetStatusText(int panel, const std::string& text) override { window_.SetStatusText(panel, text); }
  void SetProgressMax(std::int64_t max) override { window_.SetProgressMax(max); }
  void SetProgressPosition(std::int64_t position) override {
    seen_ = position;
    if (steps_.MoveTo(position)) window_.SetProgressPosition(steps_.Position());
  }
  std::int64_t ProgressPosition() const override { return seen_; }
  std::int64_t ProgressMax() const override { return steps_.Maximum(); }
  void SetTaskbarProgress(std::int64_t, std::int64_t max) override {
    if (steps_.Position() != taskbarShown_) {
      taskbarShown_ = steps_.Position();
      window_.SetTaskbarProgress(taskbarShown_, max);
    }
  }
  void StopElapsedTimer() override { window_.StopElapsedTimer(); }

 private:
  ProgressPort& window_;
  ExtractionProgress steps_;
  std::int64_t seen_ = 0;
  std::int64_t taskbarShown_ = -1;
};

}  // namespace

ExtractionJobResult RunExtractionJob(const ExtractionJobRequest& request, ExtractionJobContext& c) {
  ExtractionJobResult result;
  AppState& state = c.state;
  const LanguageTexts& texts = c.texts;
  BusyGuard busy(state.BusyFlag);

  // The frame: elapsed time, "preparing", Stop in place of Extract.
  c.window.StartElapsedTimer(c.clock.NowMilliseconds());
  c.progress.SetStatusText(StatusPanel::Activity, Status(texts, "MainSbt9"));
  state.StopFlag = false;
  c.progress.SetProgressPosition(0);
  c.window.ShowJobFrame(true);

  // The plan, the list file and the dumps are pure work on the script and the list, which
  // the busy flag and the disabled list keep still meanwhile: a worker thread does them.
  const PureWork pure = [&c](const std::function<void()>& work) { platform::RunOnWorkerThread(c.events, work); };
  BeginResult begin = BeginExtraction(request.input, state.Script.Lines, c.list, request.selectedRows,
                                      request.codePage, texts, c.messages, pure);
  result.started = begin.started;
  const ExtractionPlan& plan = begin.plan;
  FinishInput finish;
  finish.folder = request.input.folder;
  finish.mode = request.input.options.mode;
  finish.dumpRegistry = request.dumpRegistry;
  finish.dumpCode = request.dumpCode;
  finish.codeSectionEnabled = request.codeSectionEnabled;
  finish.dumpIni = request.dumpIni;
  finish.processEmbedded = request.input.processEmbedded;
  finish.script = &state.Script;
  finish.customMessagesConverted = state.Script.CMSectionConverted;
  finish.endAction = request.endAction;

  // A plan with nothing to run ends as a stopped job does (no report, no end action), while
  // StopFlag keeps meaning only that the user pressed Stop.
  const bool nothingToRun = plan.runFailed || !plan.command;
  if (begin.started && !nothingToRun) {
    if (!state.StopFlag) {
      finish.dumpNames = DumpNameGuard::Before(finish.folder);
      c.progress.SetProgressMax(plan.progressMax);
      c.progress.SetStatusText(StatusPanel::Activity, Status(texts, "MainSbt10"));
      SteppedProgress stepped(c.progress, plan.progressMax);
      UnpackerRunner runner(c.environment, texts, RunnerPorts{c.messages, c.log, stepped, c.events});
      RunResult run = runner.RunUnpacker(*plan.command, true, request.input.installer);
      result.ran = true;
      result.outcome = run.outcome;
      finish.outcome = result.outcome;
      finish.output = std::move(run.output);
    }
    finish.stopFlag = state.StopFlag;
    FinishPorts ports{c.messages,
                      [&](const std::string& text) { c.progress.SetStatusText(StatusPanel::Activity, text); },
                      [&] {
                        c.progress.StopElapsedTimer();
                        c.window.Alert();
                      },
                      [&] { c.pump.ProcessPendingEvents(); },
                      pure,
                      [&state] { return state.StopFlag; }};
    result.finish = FinishExtraction(plan, finish, request.dumps, texts, ports);
  } else {
    result.finish.endAction = request.endAction;  // steps stay empty: nothing happens after
  }

  // Clean-up, whatever happened.
  c.progress.StopElapsedTimer();
  c.progress.SetStatusText(StatusPanel::Activity, Status(texts, "MainSbt6"));
  c.window.ShowJobFrame(false);
  c.progress.SetStatusText(StatusPanel::Elapsed, "");
  if (begin.started) EndExtraction(request.input.workFolder, texts, c.messages);

  const EndSteps& steps = result.finish.steps;
  if (begin.started && !state.StopFlag) {
    if (steps.openFolder) c.window.OpenFolder(request.input.folder);
    if (steps.closeProgram) c.window.CloseProgram();
  }
  state.StopFlag = false;
  return result;
}

}  // namespace tavrix
