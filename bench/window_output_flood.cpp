// Times the runner and the real log window on output floods: 100 MB without a line break,
// 100 MB of random bytes and 20 MB of bare line breaks, with the log hidden and shown.
// Each case runs in a process of its own, so its peak memory is its own.
//
//   bench_window_output_flood            all cases
//   bench_window_output_flood CASE SHOWN one case (what the first form runs)
#include <QApplication>
#include <QPlainTextEdit>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_support.h"
#include "extract/ui/log_window.h"
#include "platform/poll_events.h"
#include "settings/language_texts.h"
#include "unpacker/runner.h"

using namespace tavrix;

namespace {

struct Flood {
  const char* name;
  std::size_t bytes;
  int kind;  // 0 no line break, 1 random bytes, 2 bare line breaks
};
const Flood kFloods[] = {{"100 MB without line breaks", 100u << 20, 0},
                         {"100 MB of random bytes", 100u << 20, 1},
                         {"20 MB of bare line breaks", 20u << 20, 2}};

std::string Recording(const Flood& flood) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tavrix-flood-" + std::to_string(flood.kind) + ".bin")).string();
  if (std::filesystem::exists(path) && std::filesystem::file_size(path) == flood.bytes) return path;
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, flood.kind == 2 ? '\n' : 'x');
  std::mt19937 random(7);
  for (std::size_t done = 0; done < flood.bytes; done += block.size()) {
    if (flood.kind == 1)
      for (char& c : block) c = static_cast<char>(random());
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  return path;
}

int RunOne(int argc, char** argv, int index, bool shown) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const Flood& flood = kFloods[index];
  const std::string recording = Recording(flood);
  ui::LogWindow log;
  if (shown) log.show();
  RunnerEnvironment environment;
  environment.programFolder = std::string(TAVRIX_BIN_DIR) + "/";
  LanguageTexts texts;
  bench::PrintMessages messages;
  bench::SilentProgress progress;
  platform::PollEvents events;
  UnpackerRunner runner(environment, texts, {messages, log, progress, events});
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const double startCpu = before.ru_utime.tv_sec + before.ru_stime.tv_sec +
                          (before.ru_utime.tv_usec + before.ru_stime.tv_usec) / 1e6;
  const auto start = std::chrono::steady_clock::now();
  const RunResult result = runner.RunUnpacker("fake-unpacker --chunk 65536 \"" + recording + "\"");
  QCoreApplication::processEvents();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The program's own processor time (the unpacker's is not counted): on a loaded machine
  // the wall time mostly measures the others.
  const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6 - startCpu;
  std::printf("%-28s log %-6s %6.2f s processor (%6.2f s wall), peak %5ld MB, kept %zu bytes, log %d lines%s\n",
              flood.name, shown ? "shown" : "hidden", cpu, seconds, usage.ru_maxrss / 1024, result.output.size(),
              log.TextArea()->blockCount(), result.Completed() ? "" : ", failed");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return RunOne(argc, argv, std::atoi(argv[1]), std::strcmp(argv[2], "1") == 0);
  for (int index = 0; index < 3; ++index) {
    for (const char* shown : {"0", "1"}) {
      const std::string which = std::to_string(index);
      char* args[] = {argv[0], const_cast<char*>(which.c_str()), const_cast<char*>(shown), nullptr};
      pid_t pid = 0;
      if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) != 0) return 1;
      int status = 0;
      waitpid(pid, &status, 0);
      std::fflush(stdout);
    }
  }
  return 0;
}
