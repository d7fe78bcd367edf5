// Times the runner over a large listing against the unpacker's own run writing to a file.
// The unpacker here is the fake one replaying a generated listing of 100,000 files in
// 5,000 folders, so the figures show the runner's own cost.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_state.h"
#include "app/system_clock.h"
#include "settings/language_texts.h"
#include "unpacker/runner.h"

using namespace tavrix;
using Clock = std::chrono::steady_clock;

namespace {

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

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The unpacker alone, its output going straight into a file.
double RawRun(const std::string& program, const std::string& listing, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(listing.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return Seconds(start);
}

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

class SilentProgress final : public ProgressPort {
 public:
  void SetStatusText(int, const std::string&) override {}
  void SetProgressMax(std::int64_t) override {}
  void SetProgressPosition(std::int64_t) override {}
  std::int64_t ProgressPosition() const override { return 0; }
  std::int64_t ProgressMax() const override { return 0; }
  void SetTaskbarProgress(std::int64_t, std::int64_t) override {}
  void StopElapsedTimer() override {}
};

class AnswerOk final : public MessagePort {
 public:
  int MsgDlg(const MessageRequest& r) override {
    std::fprintf(stderr, "message: %s\n", r.text.c_str());
    return MsgResult::Ok;
  }
};

double RunnerRun(const std::string& listing, bool logVisible, std::size_t* bytes) {
  AppState state;
  state.ProgramFolder = std::string(TAVRIX_BIN_DIR) + "/";
  LanguageTexts texts;
  AnswerOk messages;
  CountingLog log;
  log.showing = logVisible;
  SilentProgress progress;
  NullPump pump;
  SystemClock clock;
  UnpackerRunner runner(state, texts, {messages, log, progress, pump, clock});
  const auto start = Clock::now();
  *bytes = runner.RunUnpacker("fake-unpacker \"" + listing + "\"").size();
  return Seconds(start);
}

}  // namespace

int main() {
  const std::string folder = std::filesystem::temp_directory_path() / "tavrix-bench-runner/";
  std::filesystem::create_directories(folder);
  const std::string program = std::string(TAVRIX_BIN_DIR) + "/fake-unpacker";
  for (int files : {25000, 100000}) {
    const std::string listing = folder + "listing.txt";
    WriteListing(listing, files);
    const double raw = RawRun(program, listing, folder + "raw.txt");
    std::size_t bytes = 0;
    const double hidden = RunnerRun(listing, false, &bytes);
    const double visible = RunnerRun(listing, true, &bytes);
    std::printf("%6d files, %8zu bytes: unpacker to file %.3f s; runner, log hidden %.3f s "
                "(x%.1f); log visible %.3f s (x%.1f)\n",
                files, bytes, raw, hidden, hidden / raw, visible, visible / raw);
  }
  std::filesystem::remove_all(folder);
}
