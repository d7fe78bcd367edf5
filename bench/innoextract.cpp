// tavrix-cli against Debian's innoextract, as a user runs them: whole processes, start
// included, best of three wall times. Extraction into a fresh folder (extract -o against
// innoextract -e) and the check of every file without writing (test against innoextract
// -t), on the corpus installers innoextract reads and on two installers of the tests'
// writer: 5,000 files in one solid LZMA chunk, and 1,000 files with a chunk each. (An
// installer of that size made by the real compiler needs wine, which this machine lacks.)
// Goals: within 1.0 of innoextract's time on a case of a second or more, within 1.1 on a
// shorter one. Without innoextract there is nothing to compare: it says so and ends well.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/file_text.h"
#include "real_format_writer.h"

using namespace tavrix::bench;
namespace fs = std::filesystem;

namespace {

const std::string kInnoextract = "/usr/bin/innoextract";

// The best wall time of three runs (-1 when one failed); the output folder is made afresh
// before each run.
double BestOfThree(const std::vector<std::string>& args, const fs::path& scratch) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    fs::remove_all(scratch / "out");
    fs::create_directories(scratch / "out");
    // Messages go to a file: a terminal would make tavrix-cli draw its progress bar.
    const ChildTimes t = TimedRun(args, (scratch / "output.txt").string(), (scratch / "messages.txt").string());
    if (t.wall < 0 || t.exitCode != 0) return -1;
    best = std::min(best, t.wall);
  }
  return best;
}

struct Programs {
  std::string cli;
};

void PrintCase(const std::string& name, const char* job, double ours, double theirs) {
  if (ours < 0 || theirs < 0) {
    std::printf("%-28s %-8s %s failed\n", name.c_str(), job, ours < 0 ? "tavrix-cli" : "innoextract");
    return;
  }
  const double goal = theirs >= 1.0 ? 1.0 : 1.1;
  const double ratio = ours / theirs;
  std::printf("%-28s %-8s %8.3fs %8.3fs %6.2f  %s (goal %.1f)\n", name.c_str(), job, ours, theirs, ratio,
              ratio <= goal ? "ok  " : "over", goal);
  std::fflush(stdout);
}

void Compare(const Programs& p, const std::string& name, const std::string& installer, const fs::path& scratch) {
  const std::string out = (scratch / "out").string();
  PrintCase(name, "extract", BestOfThree({p.cli, "extract", "-o", out, installer}, scratch),
            BestOfThree({kInnoextract, "-s", "-e", "-d", out, installer}, scratch));
  PrintCase(name, "test", BestOfThree({p.cli, "test", installer}, scratch),
            BestOfThree({kInnoextract, "-s", "-t", installer}, scratch));
}

// An installer of the tests' writer in folder; innoextract finds its data slice under the
// name it derives from the file it is given (setup-0-1.bin).
std::string Generated(const fs::path& folder, int files, std::size_t fileSize, bool solid) {
  fs::create_directories(folder);
  const std::vector<RealFormatFile> contents = GeneratedFiles(files, fileSize);
  RealFormatOptions options;
  options.method = RealFormatOptions::Method::kLzma;
  options.chunkPerFile = !solid;
  const std::string setup = WriteRealFormatInstaller(folder.string(), contents, options);
  if (fs::exists(folder / "setup-1.bin")) fs::create_hard_link(folder / "setup-1.bin", folder / "setup-0-1.bin");
  return setup;
}

// The corpus lies in shared/real-installers beside the repository, or beside the folder
// of its worktrees; empty when there is none.
fs::path Corpus() {
  for (fs::path folder = fs::path(TAVRIX_SOURCE_DIR).parent_path(); folder.has_relative_path();
       folder = folder.parent_path())
    if (fs::is_directory(folder / "shared" / "real-installers")) return folder / "shared" / "real-installers";
  return {};
}

}  // namespace

int main() {
  if (!fs::exists(kInnoextract)) {
    std::printf("skipped: %s is not installed (apt-get install innoextract)\n", kInnoextract.c_str());
    return 0;
  }
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const fs::path scratch = fs::temp_directory_path() / ("tavrix-bench-innoextract-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  Programs programs{bin + "tavrix-cli"};
  std::printf("%-28s %-8s %9s %9s %6s\n", "installer", "job", "tavrix", "innoext", "ratio");

  // innoextract 1.9 reads the installers up to 6.0.5 (and a few later ones): those it lists
  // are compared.
  const fs::path corpus = Corpus();
  std::vector<fs::path> installers;
  if (corpus.empty()) {
    std::printf("no corpus of real installers beside %s\n", TAVRIX_SOURCE_DIR);
  } else {
    for (const auto& entry : fs::directory_iterator(corpus))
      if (entry.path().extension() == ".exe") installers.push_back(entry.path());
  }
  std::sort(installers.begin(), installers.end());
  for (const fs::path& installer : installers) {
    if (TimedRun({kInnoextract, "-s", "-l", installer.string()}, (scratch / "list.txt").string(),
                 (scratch / "messages.txt").string())
            .exitCode != 0)
      continue;
    Compare(programs, installer.filename().string(), installer.string(), scratch);
  }

  std::printf("writing the generated installers...\n");
  std::fflush(stdout);
  const std::string solid = Generated(scratch / "solid", 5000, 4096, true);
  const std::string chunks = Generated(scratch / "chunks", 1000, 40000, false);
  Compare(programs, "5,000 files, solid", solid, scratch);
  Compare(programs, "1,000 files, chunk each", chunks, scratch);
  fs::remove_all(scratch);
  return 0;
}
