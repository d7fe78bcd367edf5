// Times the unpacker on the corpus of real installers against Debian's innoextract, for
// the installers innoextract reads: listing (-v against -l) and full extraction into a
// fresh folder (-x against -e), best of three runs each, in wall time and in the CPU time
// the programs use. Ratios below 1.0 mean faster.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"

using namespace tavrix::bench;
namespace fs = std::filesystem;

namespace {

struct Times {
  double wall = 1e9, cpu = 1e9;  // seconds; CPU: user + system of the program
};

Times BestOfThree(const std::vector<std::string>& args, const fs::path& scratch, bool freshFolder) {
  Times best;
  for (int i = 0; i < 3; ++i) {
    if (freshFolder) {
      fs::remove_all(scratch / "out");
      fs::create_directories(scratch / "out");
    }
    const ChildTimes t = TimedRun(args, (scratch / "output.txt").string());
    if (t.wall < 0) continue;
    best.wall = std::min(best.wall, t.wall);
    best.cpu = std::min(best.cpu, t.cpu);
  }
  return best;
}

}  // namespace

int main() {
  // The corpus lies beside the repository (or its worktree).
  const fs::path corpus = fs::path(TAVRIX_SOURCE_DIR).parent_path() / "shared" / "real-installers";
  const std::string innoextract = "/usr/bin/innoextract";
  const std::string innounp = std::string(TAVRIX_BIN_DIR) + "/innounp.exe";
  if (!fs::exists(corpus) || !fs::exists(innoextract)) {
    std::printf("needs the corpus at %s and %s\n", corpus.c_str(), innoextract.c_str());
    return 1;
  }
  const fs::path scratch = fs::temp_directory_path() / "tavrix-bench-real";
  fs::create_directories(scratch);
  const std::string out = (scratch / "out").string();
  std::printf("%-20s %-8s %9s %9s %6s   %9s %9s %6s\n", "installer", "", "list ours", "innoext", "ratio", "extract",
              "innoext", "ratio");
  for (const char* name : {"googlizer.exe", "popcat.exe", "keyboarddisplay.exe", "setupproject.exe"}) {
    const std::string installer = (corpus / name).string();
    const Times listOurs = BestOfThree({innounp, "-v", "-a", installer}, scratch, false);
    const Times listTheirs = BestOfThree({innoextract, "-l", installer}, scratch, false);
    const Times extractOurs = BestOfThree({innounp, "-x", "-a", "-y", "-b", "-d" + out, installer}, scratch, true);
    const Times extractTheirs = BestOfThree({innoextract, "-s", "-e", "-d", out, installer}, scratch, true);
    std::printf("%-20s %-8s %8.4fs %8.4fs %6.2f   %8.4fs %8.4fs %6.2f\n", name, "wall", listOurs.wall,
                listTheirs.wall, listOurs.wall / listTheirs.wall, extractOurs.wall, extractTheirs.wall,
                extractOurs.wall / extractTheirs.wall);
    std::printf("%-20s %-8s %8.4fs %8.4fs %6.2f   %8.4fs %8.4fs %6.2f\n", "", "cpu", listOurs.cpu, listTheirs.cpu,
                listOurs.cpu / listTheirs.cpu, extractOurs.cpu, extractTheirs.cpu, extractOurs.cpu / extractTheirs.cpu);
  }
  fs::remove_all(scratch);
  return 0;
}
