// Times the unpacker on the corpus of real installers against Debian's innoextract, for
// the installers innoextract reads: listing (-v against -l) and full extraction into a
// fresh folder (-x against -e), best of three runs each. Ratios below 1.0 mean faster.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"

using namespace tavrix::bench;
namespace fs = std::filesystem;

namespace {

double BestOfThree(const std::vector<std::string>& args, const fs::path& scratch, bool freshFolder) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    if (freshFolder) {
      fs::remove_all(scratch / "out");
      fs::create_directories(scratch / "out");
    }
    const double t = RawRun(args, (scratch / "output.txt").string());
    if (t >= 0 && t < best) best = t;
  }
  return best;
}

}  // namespace

int main() {
  const fs::path corpus = fs::path(__FILE__).parent_path().parent_path().parent_path() / "shared" / "real-installers";
  const std::string innoextract = "/usr/bin/innoextract";
  const std::string innounp = std::string(TAVRIX_BIN_DIR) + "/innounp.exe";
  if (!fs::exists(corpus) || !fs::exists(innoextract)) {
    std::printf("needs the corpus at %s and %s\n", corpus.c_str(), innoextract.c_str());
    return 1;
  }
  const fs::path scratch = fs::temp_directory_path() / "tavrix-bench-real";
  fs::create_directories(scratch);
  const std::string out = (scratch / "out").string();
  std::printf("%-22s %10s %10s %6s   %10s %10s %6s\n", "installer", "list ours", "innoext", "ratio",
              "extract", "innoext", "ratio");
  for (const char* name : {"googlizer.exe", "popcat.exe", "keyboarddisplay.exe", "setupproject.exe"}) {
    const std::string installer = (corpus / name).string();
    const double listOurs = BestOfThree({innounp, "-v", "-a", installer}, scratch, false);
    const double listTheirs = BestOfThree({innoextract, "-l", installer}, scratch, false);
    const double extractOurs = BestOfThree({innounp, "-x", "-a", "-y", "-b", "-d" + out, installer}, scratch, true);
    const double extractTheirs = BestOfThree({innoextract, "-s", "-e", "-d", out, installer}, scratch, true);
    std::printf("%-22s %9.4fs %9.4fs %6.2f   %9.4fs %9.4fs %6.2f\n", name, listOurs, listTheirs,
                listOurs / listTheirs, extractOurs, extractTheirs, extractOurs / extractTheirs);
  }
  fs::remove_all(scratch);
  return 0;
}
