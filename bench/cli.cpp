// tavrix-cli on a package of many small files: its extract against the stand-in's own -x
// (goal: at most 1.05 times as long), and its whole `list --json` (goal: under a second),
// best of three each, with the stand-in's own listing for scale.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"

using namespace tavrix::bench;

int main(int argc, char** argv) {
  const std::string files = argc > 1 ? argv[1] : "100000";
  const std::string folders = argc > 2 ? argv[2] : "5000";
  const std::string bin = std::string(TAVRIX_BIN_DIR) + "/";
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tavrix-bench-cli-" + std::to_string(getpid())) / "").string();
  std::filesystem::create_directories(folder);
  const std::string package = folder + "many.exe";
  std::printf("generating %s files in %s folders...\n", files.c_str(), folders.c_str());
  std::fflush(stdout);
  if (RawRun({bin + "tavrix-pack", "--generate", package, "--files", files, "--folders", folders, "--size", "2048"},
             folder + "pack.txt") < 0) {
    std::fprintf(stderr, "tavrix-pack failed\n");
    return 1;
  }
  const std::string out = folder + "out/";
  double raw = 1e9, cli = 1e9, rawList = 1e9, cliList = 1e9;
  for (int round = 0; round < 3; ++round) {
    std::filesystem::remove_all(out);
    raw = std::min(raw, RawRun({bin + "innounp.exe", "-x", "-a", "-y", "-d" + out, package}, folder + "raw.txt"));
    std::filesystem::remove_all(out);
    cli = std::min(cli, RawRun({bin + "tavrix-cli", "extract", "-o", out, package}, folder + "cli.txt"));
    rawList = std::min(rawList, RawRun({bin + "innounp.exe", "-v", package}, folder + "rawlist.txt"));
    cliList = std::min(cliList, RawRun({bin + "tavrix-cli", "list", "--json", package}, folder + "list.json"));
  }
  std::printf("%s files (best of 3): stand-in -x %.3f s, tavrix-cli extract %.3f s: ratio %.2f (goal 1.05)\n",
              files.c_str(), raw, cli, cli / raw);
  std::printf("  stand-in -v %.3f s, tavrix-cli list --json %.3f s (goal under 1 s), %ju bytes of JSON\n", rawList,
              cliList, static_cast<std::uintmax_t>(std::filesystem::file_size(folder + "list.json")));
  std::filesystem::remove_all(folder);
}
