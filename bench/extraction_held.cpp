// How long the extraction job holds the window's thread at a stretch: between two turns of
// the event loop (a wait for events, a pump, a message box) nothing else of the window runs.
// Three jobs on a package of 100,000 files that the script renames by DestName: every row
// selected (plan and list file), all files with the renames, and all files with an [INI]
// dump of 100,000 sections. Each stretch should stay under 50 ms.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/extraction_run.h"
#include "app/open_pipeline.h"
#include "bench/bench_support.h"
#include "bench/opened_package.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "extract/section_dump_writers.h"
#include "platform/poll_events.h"
#include "platform/system_clock.h"

using namespace tavrix;
using namespace tavrix::bench;

namespace {

// Time on this thread's processor: the machine's other load does not count.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The stretches the thread spends outside the event loop (its processor time), and the
// longest of them.
class Stretches {
 public:
  void Back() {
    back_ = CpuMs();
    from_ = step_;
  }
  void Leave() {
    const double ms = CpuMs() - back_;
    if (ms > longest_) {
      longest_ = ms;
      where_ = from_ == step_ ? step_ : from_ + "\" to \"" + step_;
    }
  }
  void Step(const std::string& step) { step_ = step; }
  double Longest() const { return longest_; }
  const std::string& Where() const { return where_; }

 private:
  double back_ = CpuMs();
  double longest_ = 0;
  std::string step_ = "start", from_, where_;
};

// The event loop with its callbacks counted as time of the thread, and its waits not.
class TimedEvents final : public EventPort {
 public:
  explicit TimedEvents(Stretches& s) : s_(s) {}
  std::unique_ptr<Watch> WatchReadable(std::intptr_t handle, std::function<void()> onReady) override {
    return inner_.WatchReadable(handle, Counted(std::move(onReady)));
  }
  std::unique_ptr<Watch> Every(int intervalMs, std::function<void()> onTick) override {
    return inner_.Every(intervalMs, Counted(std::move(onTick)));
  }
  void WaitForEvents() override {
    s_.Leave();
    inner_.WaitForEvents();
    s_.Back();
  }

 private:
  std::function<void()> Counted(std::function<void()> callback) {
    return [this, callback = std::move(callback)] {
      s_.Back();
      callback();
      s_.Leave();
    };
  }
  Stretches& s_;
  platform::PollEvents inner_;
};

class TimedPump final : public PumpPort {
 public:
  explicit TimedPump(Stretches& s) : s_(s) {}
  void ProcessPendingEvents() override {
    s_.Leave();
    s_.Back();
  }

 private:
  Stretches& s_;
};

// Answers the closing report with "do nothing"; a message box runs a loop of its own.
class TimedMessages final : public MessagePort {
 public:
  explicit TimedMessages(Stretches& s) : s_(s) {}
  int MsgDlg(const MessageRequest& request) override {
    s_.Leave();
    s_.Back();
    if (request.showChoices) return 4;
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return MsgResult::Ok;
  }

 private:
  Stretches& s_;
};

// The status texts name the step a stretch belongs to.
class StepProgress final : public ProgressPort {
 public:
  explicit StepProgress(Stretches& s) : s_(s) {}
  void SetStatusText(int panel, const std::string& text) override {
    if (panel == StatusPanel::Activity) s_.Step(text);
  }
  void SetProgressMax(std::int64_t) override {}
  void SetProgressPosition(std::int64_t) override {}
  std::int64_t ProgressPosition() const override { return 0; }
  std::int64_t ProgressMax() const override { return 0; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override {}

 private:
  Stretches& s_;
};

// An [INI] section of `count` sections, each with one key.
ScriptState IniScript(int count) {
  ScriptState script;
  script.Lines = {"[INI]"};
  for (int n = 0; n < count; ++n)
    script.Lines.push_back("Filename: \"{app}\\big.ini\"; Section: \"Section" + std::to_string(n) +
                           "\"; Key: \"Path\"; String: \"{app}\\" + std::to_string(n) + "\"");
  return script;
}

enum class Job { Selected, Renamed, IniDump };

void Held(const char* name, OpenedPackage& opened, const std::string& package, const std::string& out, Job job) {
  std::filesystem::remove_all(out);
  Stretches stretches;
  LanguageTexts texts;
  TimedMessages messages(stretches);
  NullLog log;
  StepProgress progress(stretches);
  SystemClock clock;
  TimedPump pump(stretches);
  NullExtractionWindow window;
  TimedEvents events(stretches);
  ExtractionJobRequest request;
  request.input.folder = out;
  request.input.installer = package;
  request.input.workFolder = opened.state.WorkFolder;
  request.input.unpacker = opened.state.UnpackerFileName;
  request.input.noneText = "-none-";
  request.codePage = "UTF-8";
  request.input.options.mode = job == Job::Selected ? ExtractMode::Selected : ExtractMode::All;
  request.input.options.destNameRenaming = job == Job::Renamed;
  if (job == Job::Selected) {
    request.selectedRows.resize(opened.list.Count());
    std::iota(request.selectedRows.begin(), request.selectedRows.end(), std::size_t{0});
  }
  const ScriptState iniScript = IniScript(job == Job::IniDump ? 100000 : 0);
  DumpInputs inputs;
  request.dumps = ScriptSectionDumps(iniScript, inputs, nullptr);
  request.dumpIni = job == Job::IniDump;
  ExtractionJobContext context{opened.state, texts, messages, progress, clock, pump, opened.list, window,
                               OpenRunnerEnvironment(opened.state, opened.settings), log, events};
  const auto start = Clock::now();
  stretches.Step("start");
  stretches.Back();
  const ExtractionJobResult result = RunExtractionJob(request, context);
  stretches.Leave();
  std::printf("%-36s whole job %6.2f s, longest stretch on the thread %7.1f ms processor (from \"%s\")%s\n", name, Seconds(start),
              stretches.Longest(), stretches.Where().c_str(),
              result.finish.reported ? "" : "  [the job did not report]");
  if (job == Job::Renamed) std::printf("%36s %zu files renamed\n", "", result.finish.renames.renamed);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string files = argc > 1 ? argv[1] : "100000";
  const std::string folder =
      std::filesystem::temp_directory_path() / ("tavrix-bench-held-" + std::to_string(getpid())) / "";
  std::filesystem::create_directories(folder);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + "renamed.exe";
  std::printf("generating %s files...\n", files.c_str());
  std::fflush(stdout);
  if (RawRun({bin + "tavrix-pack", "--generate", package, "--files", files, "--folders", "5000", "--size", "16",
              "--dest-names"},
             folder + "pack.txt") < 0 ||
      !std::filesystem::exists(package)) {
    std::fprintf(stderr, "tavrix-pack failed\n");
    return 1;
  }
  OpenedPackage opened;
  OpenPackage(package, bin, folder + "work/", opened);
  std::printf("%zu rows listed\n", opened.list.Count());

  const std::string out = folder + "out/";
  Held("every row selected", opened, package, out, Job::Selected);
  Held("all files, DestName renames", opened, package, out, Job::Renamed);
  Held("all files, [INI] dump 100,000 sections", opened, package, out, Job::IniDump);
  std::filesystem::remove_all(folder);
  return 0;
}
