// Times the whole extraction job (plan, list file, the run with progress, renames, report)
// against the stand-in's own extraction of the same package into a folder, best of three
// each, on a package of many small files and one of fewer large files.
#include <algorithm>
#include <cstdio>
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
#include "platform/poll_events.h"
#include "platform/system_clock.h"

using namespace tavrix;
using namespace tavrix::bench;

namespace {

// Each timing is the best of this many rounds.
constexpr int kRounds = 3;

// Answers the closing report with "do nothing".
class ReportAnswer final : public MessagePort {
 public:
  // A request with showChoices is taken as the closing report and answered with 4. Any other
  // message is printed and acknowledged, so no run waits for input.
  int MsgDlg(const MessageRequest& request) override {
    if (request.showChoices) return 4;
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return MsgResult::Ok;
  }
};

// Runs one extraction job into out and returns its wall time, which covers the job alone and not
// the setup of its request and context.
double JobRun(OpenedPackage& opened, const std::string& package, const std::string& out, ExtractMode mode) {
  LanguageTexts texts;
  ReportAnswer messages;
  NullLog log;
  SilentProgress progress;
  SystemClock clock;
  NullPump pump;
  NullExtractionWindow window;
  platform::PollEvents events;
  ExtractionJobRequest request;
  request.input.folder = out;
  request.input.installer = package;
  request.input.workFolder = opened.state.WorkFolder;
  request.input.unpacker = opened.state.UnpackerFileName;
  request.input.options.mode = mode;
  request.input.noneText = "-none-";
  request.codePage = "UTF-8";
  // Selected mode gets every row index from 0 to Count()-1, so it extracts the same files as All
  // but through the selection path.
  if (mode == ExtractMode::Selected) {
    request.selectedRows.resize(opened.list.Count());
    std::iota(request.selectedRows.begin(), request.selectedRows.end(), std::size_t{0});
  }
  // Each dump writer does nothing and returns a default DumpResult, so no section dump adds to the
  // time; the fourth slot is left null.
  const DumpWriter nothing = [](const std::string&) { return DumpResult{}; };
  request.dumps = {nothing, nothing, nothing, nullptr};
  ExtractionJobContext context{opened.state, texts, messages, progress, clock, pump, opened.list, window,
                               OpenRunnerEnvironment(opened.state, opened.settings), log, events};
  const auto start = Clock::now();
  const ExtractionJobResult result = RunExtractionJob(request, context);
  const double seconds = Seconds(start);
  // A job that did not report is flagged on stderr, but its time still counts.
  if (!result.finish.reported) std::fprintf(stderr, "the job did not report\n");
  return seconds;
}

// Generates one package with the given tavrix-pack options and opens it once. It then times the
// unpacker's own extraction against the job in All mode and in Selected mode.
void Measure(const std::string& name, const std::string& folder, const std::vector<std::string>& generate) {
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + name + ".exe";
  std::vector<std::string> args = {bin + "tavrix-pack", "--generate", package};
  args.insert(args.end(), generate.begin(), generate.end());
  std::printf("%s: generating...\n", name.c_str());
  std::fflush(stdout);
  // A failed start or a missing package skips this measurement, and main goes on with the next
  // one.
  if (RawRun(args, folder + "pack.txt") < 0 || !std::filesystem::exists(package)) {
    std::fprintf(stderr, "tavrix-pack failed\n");
    return;
  }
  OpenedPackage opened;
  // The package is opened once, outside the rounds, and every job reuses its state and list.
  OpenPackage(package, bin, folder + "work/", opened);

  const std::string out = folder + "out/";
  double raw = 1e9, all = 1e9, selected = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    // The output folder is emptied before each run, so no run finds files left by the previous
    // one.
    std::filesystem::remove_all(out);
    raw = std::min(raw, RawRun({bin + "innounp.exe", "-x", "-a", "-y", "-d" + out, package}, folder + "raw.txt"));
    std::filesystem::remove_all(out);
    all = std::min(all, JobRun(opened, package, out, ExtractMode::All));
    std::filesystem::remove_all(out);
    selected = std::min(selected, JobRun(opened, package, out, ExtractMode::Selected));
  }
  std::filesystem::remove_all(out);
  std::printf("%s, %zu files (best of %d): stand-in -x %.3f s, job (all) %.3f s, job (all selected) %.3f s\n",
              name.c_str(), opened.list.Count(), kRounds, raw, all, selected);
  // Ratios above 1 mean the job is slower than the unpacker alone: 3.3 s against 3.0 s prints
  // 1.10.
  std::printf("  extraction job / stand-in: %.2f   (every file selected: %.2f)\n", all / raw, selected / raw);
}

}  // namespace

int main(int argc, char** argv) {
  // The argument strings go to tavrix-pack unparsed.
  const std::string files = argc > 1 ? argv[1] : "100000";
  const std::string folders = argc > 2 ? argv[2] : "5000";
  const std::string folder =
      std::filesystem::temp_directory_path() / ("tavrix-bench-extraction-" + std::to_string(getpid())) / "";
  std::filesystem::create_directories(folder);
  // Many small files of 2048 bytes each, by default 100,000 in 5,000 folders.
  Measure("small-files", folder, {"--files", files, "--folders", folders, "--size", "2048"});
  // Fewer large files, a fixed 200 of one megabyte each in 20 folders.
  Measure("large-files", folder, {"--files", "200", "--folders", "20", "--size", "1048576"});
  std::filesystem::remove_all(folder);
}
