// Runs tavrix-cli as a child with its stdout and stderr caught in files.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace tavrix::test {

struct CliRun {
  int exitCode = -1;  // -1 when a signal ended it
  int endSignal = 0;
  std::string out, err;
};

// Where the child's stdout goes: a file, or a pipe nobody reads (its reader went away).
enum class Stdout { File, ClosedPipe };

class CliProcess {
 public:
  // folder receives the output files; extraEnv adds NAME=value entries.
  CliProcess(const std::vector<std::string>& args, const std::filesystem::path& folder,
             const std::vector<std::string>& extraEnv = {}, Stdout stdoutTo = Stdout::File,
             const std::string& program = std::string(TAVRIX_BIN_DIR) + "/tavrix-cli")
      : out_(folder / "stdout.txt"), err_(folder / "stderr.txt") {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> a, e;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    if (stdoutTo == Stdout::ClosedPipe && pipe(pipeEnds) == 0) {
      posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
      posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
      posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A new session: no terminal, so no prompt and no progress bar.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    if (posix_spawn(&pid_, a[0], &actions, &attributes, a.data(), e.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The reading end closes at once: the child's first write to stdout meets no reader.
    for (int end : pipeEnds)
      if (end >= 0) close(end);
  }

  pid_t Pid() const { return pid_; }

  CliRun Wait() {
    CliRun run;
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) run.endSignal = WTERMSIG(status);
    }
    run.out = Read(out_);
    run.err = Read(err_);
    return run;
  }

  static std::string ReadFile(const std::filesystem::path& path) { return Read(path); }

 private:
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
};

// A test that runs tavrix-cli in a folder of its own, with its own temporary folder, so
// that its work folder can be checked.
class CliFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    root_ = folder_.Dir();
    std::filesystem::create_directories(root_ / "tmp");
  }
  CliRun Run(const std::vector<std::string>& args) {
    return CliProcess(args, root_, {"TMPDIR=" + (root_ / "tmp").string() + "/"}).Wait();
  }

  TempFolder folder_;
  std::filesystem::path root_;
};

}  // namespace tavrix::test
