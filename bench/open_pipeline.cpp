// Times the whole open of a large package (100,000 files in 5,000 folders) through the
// open pipeline with the real runner and the stand-in unpacker, against the stand-in's own
// time for the same commands writing to files, and prints the list's bytes per entry.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/open_pipeline.h"
#include "bench/bench_support.h"
#include "platform/poll_events.h"
#include "platform/system_clock.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"

using namespace tavrix;
using namespace tavrix::bench;

namespace {

constexpr int kRounds = 3;

// What one pipeline open yields: its time, the list's entry count and memory, and the time spent
// in each activity.
struct OpenFigures {
  double seconds = 0;
  std::size_t entries = 0;
  std::size_t bytes = 0;
  std::vector<std::pair<std::string, double>> phases;  // activity text, seconds spent in it
};

// Notes when the activity panel changes, so the open's time splits into its steps.
class PhaseProgress final : public ProgressPort {
 public:
  // Activity texts in the order they appeared, each with the time it first showed.
  std::vector<std::pair<std::string, Clock::time_point>> marks;
  void SetStatusText(int panel, const std::string& text) override {
    // Only the Activity panel is recorded, and a text equal to the last mark adds nothing, so each
    // mark starts a new phase.
    if (panel == StatusPanel::Activity && (marks.empty() || marks.back().first != text))
      marks.emplace_back(text, Clock::now());
  }
  // The other progress calls do nothing: the measurement needs only the activity marks.
  void SetProgressMax(std::int64_t) override {}
  void SetProgressPosition(std::int64_t) override {}
  std::int64_t ProgressPosition() const override { return 0; }
  std::int64_t ProgressMax() const override { return 0; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override {}
};

// Builds fresh state, ports, list and icon index on every call, so no round reuses what an earlier
// open filled in.
OpenFigures PipelineRun(const std::string& package, const std::string& workFolder) {
  AppState state;
  state.ProgramFolder = std::string(TAVRIX_BIN_DIR) + "/";
  state.UnpackerFileName = "innounp.exe";
  state.WorkFolder = workFolder;
  LanguageTexts texts;
  MainSettings settings;
  PrintMessages messages;
  NullLog log;
  PhaseProgress progress;
  NullPump pump;
  SystemClock clock;
  FileList list;
  TypeIconIndex icons;
  RecentFiles recent;
  NullOpenWindow window;
  platform::PollEvents events;
  // The runner is built before the pipeline, which receives it, and shares the same events object
  // with it.
  UnpackerRunner runner(OpenRunnerEnvironment(state, settings), texts, {messages, log, progress, events});
  OpenPipeline pipeline({state, texts, settings, runner, messages, progress, pump, clock, events, list, icons, recent, window});

  OpenFigures figures;
  const auto start = Clock::now();
  // A failed open is reported but its time and figures are still returned.
  if (!pipeline.OpenInstaller(package, OpenEntry::OpenDialog)) std::fprintf(stderr, "the open failed\n");
  figures.seconds = Seconds(start);
  // Phase i runs from mark i to mark i + 1, so the last activity has no end and is not counted:
  // marks at 0, 0.4 and 1.1 s give phases of 0.4 and 0.7 s.
  for (std::size_t i = 0; i + 1 < progress.marks.size(); ++i)
    figures.phases.emplace_back(progress.marks[i].first,
                                std::chrono::duration<double>(progress.marks[i + 1].second - progress.marks[i].second).count());
  figures.entries = list.Count();
  figures.bytes = list.MemoryBytes();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  // Optional counts of files and folders from the command line.
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int folders = argc > 2 ? std::atoi(argv[2]) : 5000;
  // The empty last component makes the path end with a separator, so names can be appended by
  // plain string concatenation.
  const std::string folder = std::filesystem::temp_directory_path() / ("tavrix-bench-open-" + std::to_string(getpid())) / "";
  const std::string work = folder + "work/";
  std::filesystem::create_directories(work);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + "large.exe";

  std::printf("generating %d files in %d folders...\n", files, folders);
  std::fflush(stdout);
  if (RawRun({bin + "tavrix-pack", "--generate", package, "--files", std::to_string(files), "--folders",
              std::to_string(folders), "--size", "16"},
             folder + "pack.txt") < 0 ||
      !std::filesystem::exists(package)) {
    std::fprintf(stderr, "tavrix-pack failed\n");
    return 1;
  }

  const std::string unpacker = bin + "innounp.exe";
  double details = 1e9, listing = 1e9, script = 1e9, open = 1e9;
  OpenFigures figures;
  for (int round = 0; round < kRounds; ++round) {
    details = std::min(details, RawRun({unpacker, package}, folder + "details.txt"));
    listing = std::min(listing, RawRun({unpacker, "-v", "-m", "-a", package}, folder + "listing.txt"));
    script = std::min(script, RawRun({unpacker, "-x", "-m", "-a", "-y", "-d" + work, package, "install_script.iss"},
                                     folder + "script.txt"));
    // Removes the script the previous command extracted, so the pipeline open does not find it
    // already in the work folder.
    std::filesystem::remove(work + "install_script.iss");
    const OpenFigures run = PipelineRun(package, work);
    // The fastest round's figures are kept whole, so its phases and entry count match the printed
    // open time.
    if (run.seconds < open) {
      open = run.seconds;
      figures = run;
    }
  }

  const double raw = details + listing;
  std::printf("stand-in alone (best of %d): details %.3f s, listing %.3f s, script %.3f s\n", kRounds, details,
              listing, script);
  std::printf("whole open through the pipeline: %.3f s, %zu entries\n", open, figures.entries);
  std::printf("ratio open / (details + listing): %.2f   open / (script + details + listing): %.2f\n",
              open / raw, open / (raw + script));
  for (const auto& [phase, seconds] : figures.phases) std::printf("  %-40s %.3f s\n", phase.c_str(), seconds);
  // Guards the division when the open produced no entries.
  std::printf("list memory: %zu bytes, %.1f bytes per entry\n", figures.bytes,
              figures.entries ? double(figures.bytes) / double(figures.entries) : 0.0);
  std::filesystem::remove_all(folder);
}
