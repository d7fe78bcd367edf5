// Times the unpacker on the corpus of real installers against Debian's innoextract, for
// the installers innoextract reads: listing (-v against -l) and full extraction into a
// fresh folder (-x against -e), best of three runs each, in wall time, in the CPU time the
// programs use and in the most memory they hold. Ratios below 1.0 mean faster. Then the
// same on two large installers of the test writer (made once, kept in the temporary
// folder): 20,000 files in one solid LZMA chunk, and 2,000 files with a chunk each; and the
// solid one again with 4 KB of its data zeroed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/file_text.h"
#include "real_format_writer.h"

using namespace tavrix::bench;
namespace fs = std::filesystem;

namespace {

struct Times {
  double wall = 1e9, cpu = 1e9;  // seconds; CPU: user + system of the program
  long peakKb = 0;               // the most of the three runs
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
    best.peakKb = std::max(best.peakKb, t.peakKb);
  }
  return best;
}

struct Programs {
  std::string innounp, innoextract;
};

void Compare(const Programs& p, const std::string& name, const std::string& installer, const fs::path& scratch) {
  const std::string out = (scratch / "out").string();
  const Times listOurs = BestOfThree({p.innounp, "-v", "-a", installer}, scratch, false);
  const Times listTheirs = BestOfThree({p.innoextract, "-l", installer}, scratch, false);
  const Times extractOurs = BestOfThree({p.innounp, "-x", "-a", "-y", "-b", "-d" + out, installer}, scratch, true);
  const Times extractTheirs = BestOfThree({p.innoextract, "-s", "-e", "-d", out, installer}, scratch, true);
  std::printf("%-20s %-8s %8.4fs %8.4fs %6.2f   %8.4fs %8.4fs %6.2f\n", name.c_str(), "wall", listOurs.wall,
              listTheirs.wall, listOurs.wall / listTheirs.wall, extractOurs.wall, extractTheirs.wall,
              extractOurs.wall / extractTheirs.wall);
  std::printf("%-20s %-8s %8.4fs %8.4fs %6.2f   %8.4fs %8.4fs %6.2f\n", "", "cpu", listOurs.cpu, listTheirs.cpu,
              listOurs.cpu / listTheirs.cpu, extractOurs.cpu, extractTheirs.cpu, extractOurs.cpu / extractTheirs.cpu);
  std::printf("%-20s %-8s %8ldK %8ldK %+6ldK  %8ldK %8ldK %+6ldK\n", "", "memory", listOurs.peakKb,
              listTheirs.peakKb, listOurs.peakKb - listTheirs.peakKb, extractOurs.peakKb, extractTheirs.peakKb,
              extractOurs.peakKb - extractTheirs.peakKb);
  std::fflush(stdout);
}

// A large installer of the test writer in `folder`, written unless it is there already. It
// is written by a child process, so that this one stays small: a child started later
// counts the memory of the process that started it in its peak.
std::string Generated(const fs::path& folder, int files, std::size_t fileSize, bool solid) {
  const fs::path setup = folder / "setup-0.bin";
  if (fs::exists(setup) && fs::exists(folder / "complete")) return setup.string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::printf("writing %s ...\n", folder.c_str());
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const std::vector<RealFormatFile> contents = GeneratedFiles(files, fileSize);
    RealFormatOptions options;
    options.method = RealFormatOptions::Method::kLzma;
    options.chunkPerFile = !solid;
    WriteRealFormatInstaller(folder.string(), contents, options);
    // innoextract names the slices after the file it is given: setup-0-1.bin.
    fs::create_hard_link(folder / "setup-1.bin", folder / "setup-0-1.bin");
    std::ofstream(folder / "complete") << "";
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return setup.string();
}

}  // namespace

int main() {
  // The corpus lies beside the repository (or its worktree).
  const fs::path corpus = fs::path(TAVRIX_SOURCE_DIR).parent_path() / "shared" / "real-installers";
  const Programs programs{std::string(TAVRIX_BIN_DIR) + "/innounp.exe", "/usr/bin/innoextract"};
  if (!fs::exists(corpus) || !fs::exists(programs.innoextract)) {
    std::printf("needs the corpus at %s and %s\n", corpus.c_str(), programs.innoextract.c_str());
    return 1;
  }
  const fs::path scratch = fs::temp_directory_path() / "tavrix-bench-real";
  fs::create_directories(scratch);
  std::printf("%-20s %-8s %9s %9s %6s   %9s %9s %6s\n", "installer", "", "list ours", "innoext", "ratio", "extract",
              "innoext", "ratio");
  for (const char* name : {"googlizer.exe", "popcat.exe", "keyboarddisplay.exe", "setupproject.exe"})
    Compare(programs, name, (corpus / name).string(), scratch);

  const fs::path generated = fs::temp_directory_path() / "tavrix-bench-generated";
  const std::string solid = Generated(generated / "solid", 20000, 15000, true);
  const std::string chunks = Generated(generated / "chunks", 2000, 150000, false);
  Compare(programs, "20,000 solid", solid, scratch);
  Compare(programs, "2,000 not solid", chunks, scratch);

  // The solid one with 4 KB zeroed in the middle of its data: no slower than twice intact.
  const fs::path damaged = generated / "solid-damaged";
  if (!fs::exists(damaged / "complete")) {
    fs::remove_all(damaged);
    fs::create_directories(damaged);
    for (const char* file : {"setup-0.bin", "setup-1.bin"}) fs::copy_file(generated / "solid" / file, damaged / file);
    fs::create_hard_link(damaged / "setup-1.bin", damaged / "setup-0-1.bin");
    std::fstream data(damaged / "setup-1.bin", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(static_cast<std::streamoff>(fs::file_size(damaged / "setup-1.bin") / 2));
    data.write(std::string(4096, '\0').data(), 4096);
    data.close();
    std::ofstream(damaged / "complete") << "";
  }
  const std::string out = (scratch / "out").string();
  const Times intact = BestOfThree({programs.innounp, "-x", "-a", "-y", "-b", "-d" + out, solid}, scratch, true);
  const Times broken = BestOfThree(
      {programs.innounp, "-x", "-a", "-y", "-b", "-d" + out, (damaged / "setup-0.bin").string()}, scratch, true);
  std::printf("damaged solid extraction %.3fs against intact %.3fs: %.2f\n", broken.wall, intact.wall,
              broken.wall / intact.wall);
  fs::remove_all(scratch);
  return 0;
}
