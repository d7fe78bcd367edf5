// Times the encrypted-file detection of the View menu on a large package (100,000 files in
// 5,000 folders) through the real runner and the stand-in, against the stand-in's own -v run
// writing to a file, and the drag-out offer and the fetch of one entry on the same list.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/detection_commands.h"
#include "app/drag_out_job.h"
#include "app/listing_step.h"
#include "app/single_entry.h"
#include "bench/bench_support.h"
#include "contents/file_list.h"
#include "contents/type_icon_index.h"
#include "platform/poll_events.h"
#include "platform/system_clock.h"

using namespace tavrix;
using namespace tavrix::bench;

namespace {

// Each measurement is the best of this many rounds.
constexpr int kRounds = 3;

// Seconds per step of one Run; marked counts the rows whose encryption state is no longer Untested
// after detection.
struct Figures {
  double listed = 0, detected = 0, offer = 0, fetch = 0;
  std::size_t marked = 0;
};

// Builds a full open context on the package, then times listing, encrypted-file detection, a
// drag-out offer of every row and one entry fetch. The order matters, because the later steps work
// on the list the listing filled.
Figures Run(const std::string& package, const std::string& workFolder) {
  AppState state;
  state.ProgramFolder = std::string(TAVRIX_BIN_DIR) + "/";
  state.UnpackerFileName = "innounp.exe";
  state.WorkFolder = workFolder;
  state.LoadedInstaller = package;
  LanguageTexts texts;
  MainSettings settings;
  PrintMessages messages;
  NullLog log;
  SilentProgress progress;
  NullPump pump;
  SystemClock clock;
  FileList list;
  TypeIconIndex icons;
  RecentFiles recent;
  NullOpenWindow window;
  platform::PollEvents events;
  // The runner gets the same message, log, progress and event objects the context holds, so both
  // report through the same quiet ports.
  UnpackerRunner runner(OpenRunnerEnvironment(state, settings), texts, {messages, log, progress, events});
  OpenContext context{state, texts, settings, runner, messages, progress, pump, clock, events, list, icons, recent, window};

  // Each round fetches afresh.
  std::filesystem::remove_all(workFolder);
  std::filesystem::create_directories(workFolder);
  Figures figures;
  auto start = Clock::now();
  // Listing goes through the real runner; the lambda hands each unpacker command to it.
  ListInstallerFiles(package, context, [&](const std::string& command) { return runner.RunUnpacker(command); });
  figures.listed = Seconds(start);

  EntryContext entries{context, log, {}, true};
  start = Clock::now();
  DetectEncryptedFiles(entries, true);
  figures.detected = Seconds(start);
  for (std::size_t row = 0; row < list.Count(); ++row)
    figures.marked += list.ItemAt(row).Encryption() != EncryptionState::Untested ? 1 : 0;

  std::vector<std::size_t> all(list.Count());
  for (std::size_t row = 0; row < all.size(); ++row) all[row] = row;
  start = Clock::now();
  const DragOffer offer = OfferDragOut(context, all, true);
  figures.offer = Seconds(start);
  // The offer is closed with Cancel outside any timing, before the fetch is measured.
  FinishDragOut(context, DragResult::Cancel, false, all, {});

  start = Clock::now();
  // Fetches the middle row: with 100,000 rows that is row 50,000.
  FetchEntry(entries, list.Count() / 2);
  figures.fetch = Seconds(start);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi turns a non-numeric argument into 0.
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int folders = argc > 2 ? std::atoi(argv[2]) : 5000;
  const std::string folder =
      std::filesystem::temp_directory_path() / ("tavrix-bench-entries-" + std::to_string(getpid())) / "";
  const std::string work = folder + "work/";
  std::filesystem::create_directories(work);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + "large.exe";
  // A failed start or a run that leaves no package both stop the benchmark.
  if (RawRun({bin + "tavrix-pack", "--generate", package, "--files", std::to_string(files), "--folders",
              std::to_string(folders), "--size", "16"},
             folder + "pack.txt") < 0 ||
      !std::filesystem::exists(package)) {
    std::fprintf(stderr, "tavrix-pack failed\n");
    return 1;
  }
  const std::string unpacker = bin + "innounp.exe";
  // Starting high makes the first round's time become the minimum.
  double verbose = 1e9, encrypted = 1e9;
  Figures best;
  // Only detected starts high, because rounds are compared by detection time. The whole Figures of
  // the fastest detection round is kept, so the offer and fetch times come from that round, not
  // from their own best rounds.
  best.detected = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    // Runs of the unpacker alone with -v and -k give the scale the detection is compared with.
    verbose = std::min(verbose, RawRun({unpacker, "-v", "-a", package}, folder + "v.txt"));
    encrypted = std::min(encrypted, RawRun({unpacker, "-k", "-a", package}, folder + "k.txt"));
    const Figures run = Run(package, work);
    if (run.detected < best.detected) best = run;
  }
  std::printf("stand-in alone (best of %d): -v %.3f s, -k %.3f s\n", kRounds, verbose, encrypted);
  // A ratio of 1.00 would mean detection takes as long as the unpacker's own run; for example, 2.4
  // s of detection against 1.2 s for -v prints 2.00.
  std::printf("encrypted detection (help run, -k run, marking %zu rows): %.3f s, ratio to -v %.2f, to -k %.2f\n",
              best.marked, best.detected, best.detected / verbose, best.detected / encrypted);
  std::printf("drag-out offer of every row (folders mode): %.4f s; fetch of one entry: %.3f s\n", best.offer,
              best.fetch);
  // Removes the package, the output files and the work folder together.
  std::filesystem::remove_all(folder);
}
