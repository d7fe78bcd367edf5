// Times the runner over a large listing against the unpacker's own run writing to a file.
// With the stand-in unpacker and the packer at hand, it lists a generated package of
// 100,000 files in 5,000 folders; otherwise the fake unpacker replays a generated listing
// of that size, so the figures show the runner's own cost either way.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/poll_events.h"
#include "settings/language_texts.h"
#include "unpacker/runner.h"

using namespace tavrix;
using namespace tavrix::bench;

namespace {

// Writes a listing in the layout of the unpacker's -v output: a version line, the column header, a
// dashed rule, one row per file, then an install_script.iss row and a closing rule. The size is
// right-aligned in ten columns and grows by 7 per file, so row 3 is 1021 bytes in folder0003.
// Folders wrap at 5,000: with 100,000 files, file005000 lands in folder0000 again, so there are
// 5,000 folders of 20 files each.
void WriteListing(const std::string& path, int files) {
  std::ofstream out(path, std::ios::binary);
  out << "; Version detected: 5500 (Unicode)\nSize        Time              Filename\n"
      << std::string(38, '-') << "\n";
  char line[160];
  for (int i = 0; i < files; ++i) {
    std::snprintf(line, sizeof line, "%10d  2015.09.30 05:32  {app}\\folder%04d\\file%06d.dat\n",
                  1000 + i * 7, i % 5000, i);
    out << line;
  }
  out << "       531  2015.03.11 08:27  install_script.iss\n" << std::string(38, '-') << "\n";
}

// Log port that only counts the lines appended to it and draws nothing, so the figures hold the
// runner's own work. The `showing` flag is what IsShowing reports, which lets one run see the log
// as shown and another as hidden.
class CountingLog final : public LogPort {
 public:
  bool showing = false;
  std::size_t lines = 0;
  bool IsShowing() const override { return showing; }
  void Clear() override { lines = 0; }
  void AppendLines(const std::vector<std::string>& l) override { lines += l.size(); }
  void SetText(const std::string&) override {}
  void ScrollToEnd() override {}
  void Show() override {}
};

// Builds a runner over the build's bin folder and times one RunUnpacker of `command`. The size of
// the output it collected goes to *bytes.
double RunnerRun(const std::string& command, bool logVisible, std::size_t* bytes) {
  RunnerEnvironment environment;
  environment.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
  LanguageTexts texts;
  PrintMessages messages;
  CountingLog log;
  log.showing = logVisible;
  SilentProgress progress;
  platform::PollEvents events;
  UnpackerRunner runner(environment, texts, {messages, log, progress, events});
  // The clock starts after the runner is built, so only the run itself is timed.
  const auto start = Clock::now();
  *bytes = runner.RunUnpacker(command).output.size();
  return Seconds(start);
}

// Runs the command through the runner twice, log hidden and then shown, and prints each time with
// its ratio to the raw run: raw 0.500 s and hidden 0.600 s prints x1.20. The byte count printed is
// the second run's.
void Report(const char* what, double raw, const std::string& command) {
  std::size_t bytes = 0;
  const double hidden = RunnerRun(command, false, &bytes);
  const double visible = RunnerRun(command, true, &bytes);
  std::printf("%s, %8zu bytes: unpacker to file %.3f s; runner, log hidden %.3f s "
              "(x%.2f); log visible %.3f s (x%.2f)\n",
              what, bytes, raw, hidden, hidden / raw, visible, visible / raw);
}

}  // namespace

int main() {
  const std::string folder = std::filesystem::temp_directory_path() / "tavrix-bench-runner/";
  std::filesystem::create_directories(folder);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + "large.exe";
  // This branch is taken only if both programs exist, the pack run starts (RawRun not negative)
  // and the package was written; any failure falls back to the replayed listings.
  if (std::filesystem::exists(bin + "innounp.exe") && std::filesystem::exists(bin + "tavrix-pack") &&
      RawRun({bin + "tavrix-pack", "--generate", package, "--files", "100000", "--folders", "5000", "--size", "16"},
             folder + "pack.txt") >= 0 &&
      std::filesystem::exists(package)) {
    // The baseline: the unpacker alone, its output sent to raw.txt, with no runner in between.
    const double raw = RawRun({bin + "innounp.exe", "-v", "-m", "-a", package}, folder + "raw.txt");
    Report("stand-in, 100000 files", raw, "innounp.exe -v -m -a \"" + package + "\"");
  } else {
    const std::string program = bin + "fake-unpacker";
    // Two sizes, so that the growth of the cost with the row count shows; the listing file is
    // rewritten for each.
    for (int files : {25000, 100000}) {
      const std::string listing = folder + "listing.txt";
      WriteListing(listing, files);
      const double raw = RawRun({program, listing}, folder + "raw.txt");
      Report(files == 25000 ? "replayed, 25000 files" : "replayed, 100000 files", raw,
             "fake-unpacker \"" + listing + "\"");
    }
  }
  std::filesystem::remove_all(folder);
}
