// Times the stand-in extracting a generated package of 100,000 files chosen by a list file
// that names every one of them, against the same extraction without a list, and prints
// the ratio. Choosing by list must cost little more than the names it reads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"

using namespace tavrix::bench;

namespace {

constexpr int kFiles = 100000;

// The listing's paths as the program writes list files: one a line, CR LF.
int WriteListFile(const std::string& listing, const std::string& list) {
  std::ifstream in(listing, std::ios::binary);
  std::ofstream out(list, std::ios::binary);
  int names = 0;
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] < '0' || line[first] > '9' || line.size() <= 30) continue;
    out << line.substr(30) << "\r\n";
    ++names;
  }
  return names;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string folder = fs::temp_directory_path() / "tavrix-bench-list/";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string package = folder + "large.exe";
  if (RawRun({bin + "tavrix-pack", "--generate", package, "--files", std::to_string(kFiles), "--folders", "5000",
              "--size", "16"},
             folder + "pack.txt") < 0 ||
      !fs::exists(package)) {
    std::fprintf(stderr, "tavrix-pack failed\n");
    return 1;
  }
  const std::string unpacker = bin + "innounp.exe";
  RawRun({unpacker, "-v", "-a", package}, folder + "listing.txt");
  const std::string list = folder + "FilesList.txt";
  const int names = WriteListFile(folder + "listing.txt", list);

  // Best of three each, alternating, every run into a fresh folder.
  double plain = 1e9, listed = 1e9;
  for (int round = 0; round < 3; ++round) {
    fs::remove_all(folder + "out");
    plain = std::min(plain, RawRun({unpacker, "-x", "-a", "-y", "-b", "-d" + folder + "out", package},
                                   folder + "plain.txt"));
    fs::remove_all(folder + "out");
    listed = std::min(listed, RawRun({unpacker, "-x", "-a", "-y", "-b", "-d" + folder + "out", package, "@" + list},
                                     folder + "listed.txt"));
  }
  std::printf("stand-in -x, %d files: plain %.3f s; @list of %d names %.3f s (x%.2f)\n", kFiles, plain, names,
              listed, listed / plain);
  fs::remove_all(folder);
}
