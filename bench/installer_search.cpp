// Installer search over a generated tree of 20,000 files holding a few hundred packed
// installers, timed against `find` with `head -c 165000` of every file, in one run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "search/folder_walk.h"
#include "search/search_list.h"
#include "search/search_scan.h"

#ifdef TAVRIX_BENCH_WINDOW
#include <QAction>
#include <QApplication>
#include <QEventLoop>

#include "search/ui/search_window.h"
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 20000;
constexpr int kInstallerEvery = 66;  // 304 installers
constexpr int kFolders = 400;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

int Run(const std::vector<std::string>& args, bool quiet) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 1;
  if (!failed) waitpid(pid, &status, 0);
  return status;
}

// Mostly small files, some middling, a few larger than the bytes the test reads.
std::size_t FileSize(std::mt19937& random) {
  const int kind = int(random() % 100);
  if (kind < 70) return 512 + random() % 8192;
  if (kind < 97) return 8192 + random() % 65536;
  return 200000 + random() % 200000;
}

std::vector<std::string> MakeInstallers(const fs::path& folder) {
  const std::string pack = std::string(TAVRIX_BIN_DIR) + "/tavrix-pack";
  std::vector<std::string> made;
  for (int i = 0; i < 4; ++i) {
    const bool exe = i % 2 == 0;
    const fs::path out = folder / (exe ? "setup" + std::to_string(i) + ".exe" : "setup" + std::to_string(i) + "-0.bin");
    std::vector<std::string> args = {pack, "--generate", out.string(), "--files", std::to_string(20 + 40 * i),
                                     "--folders", "3"};
    if (!exe) args.push_back("--no-exe");
    if (Run(args, true) != 0 || !fs::exists(out)) {
      std::fprintf(stderr, "tavrix-pack failed\n");
      std::exit(1);
    }
    made.push_back(out.string());
  }
  return made;
}

// Returns how many installers it placed.
int MakeTree(const fs::path& tree, const std::vector<std::string>& installers) {
  int placed = 0;
  std::mt19937 random(15);
  std::string filler(400000, '\0');
  for (char& c : filler) c = char('a' + random() % 26);
  for (int i = 0; i < kFiles; ++i) {
    const fs::path folder = tree / ("d" + std::to_string(i % kFolders / 20)) / ("f" + std::to_string(i % kFolders));
    fs::create_directories(folder);
    if (i % kInstallerEvery == 0) {
      ++placed;
      const std::string& source = installers[i % installers.size()];
      fs::copy_file(source, folder / (std::to_string(i) + "-" + fs::path(source).filename().string()));
      continue;
    }
    const char* extensions[] = {".exe", ".bin", ".txt", ".dll"};
    std::ofstream(folder / ("file" + std::to_string(i) + extensions[random() % 4]), std::ios::binary)
        .write(filler.data(), std::streamsize(FileSize(random)));
  }
  return placed;
}

#ifdef TAVRIX_BENCH_WINDOW
// The same search through the window: the walk and the scan on its worker thread, the
// list and its model filled on the window's thread. Returns seconds, or -1 on a miss.
double WindowSearch(const fs::path& tree, const fs::path& work, int installers) {
  tavrix::LanguageTexts texts;
  tavrix::SettingsFile settings((work / "bench.dat").string());
  tavrix::ui::InstallerSearchWindow window(texts, settings, true, 165000, {});
  window.findChild<QAction*>("Processallfiles1")->setChecked(true);
  window.findChild<QAction*>("Processsubfolders1")->setChecked(true);
  window.show();
  // The program's own event loop, sleeping between events, until the operation ends.
  auto wait = [&] {
    QEventLoop loop;
    QObject::connect(&window, &tavrix::ui::InstallerSearchWindow::operationFinished, &loop, &QEventLoop::quit);
    if (window.Busy()) loop.exec();
  };
  const auto start = Clock::now();
  window.AddDropped({tree.string()});
  wait();
  const double walked = Seconds(start);
  window.StartScan();
  wait();
  const double total = Seconds(start);
  std::printf("window search (walk %.3f s + scan): %.3f s, %zu files, %lld installers\n", walked, total,
              window.List().Items().size(), (long long)window.List().installersFound);
  return window.List().installersFound == installers ? total : -1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef TAVRIX_BENCH_WINDOW
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#else
  (void)argc;
  (void)argv;
#endif
  const fs::path work = fs::temp_directory_path() / ("tavrix-bench-search-" + std::to_string(getpid()));
  fs::create_directories(work);
  const fs::path tree = work / "tree";
  const int installers = MakeTree(tree, MakeInstallers(work));
  const std::vector<std::string> baseline = {"find", tree.string(), "-type", "f", "-exec", "head", "-c", "165000", "{}", "+"};
  Run(baseline, true);  // both passes then find the tree in the page cache

  auto start = Clock::now();
  Run(baseline, true);
  const double findHead = Seconds(start);

  start = Clock::now();
  tavrix::SearchList list;
  std::atomic<bool> stop{false};
  tavrix::WalkSearchFolder(tree.string(), {true, true}, stop, [&](const std::string& path) { list.Add(path); });
  const double walked = Seconds(start);
  tavrix::ScanSearchItems(list.Untested(), 165000, stop,
                          [&](std::size_t index, bool installer) { list.SetResult(index, installer); });
  const double search = Seconds(start);
  const std::int64_t found = list.RecountInstallers();

  std::printf("files: %zu, installers found: %lld of %d\n", list.Items().size(), (long long)found, installers);
  std::printf("find + head -c 165000: %.3f s\n", findHead);
  std::printf("search (walk %.3f s + scan): %.3f s\n", walked, search);
  std::printf("ratio search / find+head: %.2f\n", search / findHead);
  bool ok = found == installers;
#ifdef TAVRIX_BENCH_WINDOW
  // Timed against a baseline run right before it, as the page cache may have lost part of
  // the tree meanwhile on a busy machine.
  start = Clock::now();
  Run(baseline, true);
  const double findHeadAgain = Seconds(start);
  std::printf("find + head -c 165000 again: %.3f s\n", findHeadAgain);
  const double window = WindowSearch(tree, work, installers);
  if (window < 0) ok = false;
  else std::printf("ratio window search / find+head: %.2f\n", window / findHeadAgain);
#endif
  fs::remove_all(work);
  return ok ? 0 : 1;
}
