// What a run has printed when writing stops it: under a file size limit the stand-in is
// either stopped by the system (SIGXFSZ) or told the disk is full (EFBIG).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "package/package_writer.h"
#include "unpacker/failure_table.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kLimit = 64 * 1024;

// While alive, children started from this process may write no file beyond kLimit bytes
// and dump no core; `ignoreSignal` turns the limit from a kill into a failing write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(bool ignoreSignal) {
    getrlimit(RLIMIT_FSIZE, &size_);
    getrlimit(RLIMIT_CORE, &core_);
    rlimit lowered = size_;
    lowered.rlim_cur = kLimit;
    setrlimit(RLIMIT_FSIZE, &lowered);
    lowered = core_;
    lowered.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &lowered);
    signal_ = std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &size_);
    setrlimit(RLIMIT_CORE, &core_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit size_{}, core_{};
  void (*signal_)(int) = SIG_DFL;
};

fs::path PackageWithABigFileFirst(const fs::path& folder) {
  tavrix::package::WriteSpec plan;
  plan.script = "[Setup]\r\nAppName=Big\r\n";
  plan.items.push_back({[](std::string& b, std::string&) { b.assign(4 * kLimit, 'b'); return true; }, false});
  plan.items.push_back({[](std::string& b, std::string&) { b = "small"; return true; }, false});
  plan.entries.push_back({"{app}\\big.bin", "2020.01.01 00:00", 0});
  plan.entries.push_back({"{app}\\small.txt", "2020.01.01 00:00", 1});
  std::string error;
  const fs::path path = folder / "big.exe";
  EXPECT_TRUE(tavrix::package::WritePackage(plan, path.string(), error)) << error;
  return path;
}

TEST(OutputOrder, AFileIsNamedBeforeItsDataIsWritten) {
  TempFolder work;
  PackageWithABigFileFirst(work.Dir());
  UnpackerRun run;
  {
    FileSizeLimit limit(false);
    run = RunStandIn(Expand(R"( -x -a -y -b -d"<W>out/" "<W>big.exe")", work.Path()));
  }
  // The run is stopped while writing the big file; what it said before must have arrived.
  EXPECT_NE(run.output.find("; Version detected: 5500\n#1 {app}\\big.bin\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("#2 "), std::string::npos) << run.output;
}

TEST(OutputOrder, AFullDiskIsAFailureAndLeavesNoPartOfTheFile) {
  TempFolder work;
  PackageWithABigFileFirst(work.Dir());
  UnpackerRun run;
  {
    FileSizeLimit limit(true);
    run = RunStandIn(Expand(R"( -x -a -y -b -d"<W>out/" "<W>big.exe")", work.Path()));
  }
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Error (EWriteError) \"Stream write error: {app}\\big.bin. File too large\""),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(tavrix::FindFailures(run.output).empty()) << run.output;
  EXPECT_TRUE(fs::is_regular_file(work.Dir() / "out/{app}/small.txt")) << run.output;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work.Dir() / "out/{app}")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"small.txt"}) << run.output;
}

}  // namespace
