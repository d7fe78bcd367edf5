// A run ended by a signal while it writes a file leaves no temporary file in the target,
// and ends by that signal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "real_format_writer.h"
#include "unpacker_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file whose name starts with ".innounp-" anywhere below `root`.
bool HasTemporary(const fs::path& root) {
  std::error_code ignored;
  for (fs::recursive_directory_iterator it(root, ignored), end; it != end; it.increment(ignored))
    if (it->path().filename().string().rfind(".innounp-", 0) == 0) return true;
  return false;
}

TEST(Signals, AnEndedRunLeavesNoTemporaryFile) {
  TempFolder work;
  // Incompressible data, large enough that writing it takes a while.
  std::string big(40u << 20, '\0');
  std::uint64_t x = 88172645463325252ull;
  for (std::size_t i = 0; i < big.size(); i += 8) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    for (int k = 0; k < 8; ++k) big[i + k] = static_cast<char>(x >> (8 * k));
  }
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), {{"{app}\\big.bin", big}}, {});
  big.clear();
  const fs::path target = work.Dir() / "out";

  for (const int signal : {SIGTERM, SIGINT}) {
    fs::remove_all(target);
    const std::string program = std::string(TAVRIX_BIN_DIR) + "/innounp.exe";
    const std::string dir = "-d" + target.string();
    std::vector<std::string> args = {program, "-x", "-y", "-b", dir, setup};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Wait (with a deadline) until the temporary file is there, then end the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    bool ended = false;
    while (!HasTemporary(target) && std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      std::this_thread::yield();
    }
    if (ended) GTEST_SKIP() << "the run ended before a temporary file was seen";
    kill(pid, signal);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(HasTemporary(target));
    EXPECT_FALSE(fs::exists(target / "{app}/big.bin"));
  }
}

}  // namespace
