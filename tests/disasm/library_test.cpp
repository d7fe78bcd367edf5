// The library's file contract and the helper that runs it out of process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "platform/child_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tavrix::disasm::DecompileFile;
using tavrix::disasm::DecompileResult;
using tavrix::test::AssembleOrFail;
using tavrix::test::DemoDescription;
using tavrix::test::ReadWholeFile;
using tavrix::test::StartsWithFailure;

// Gives each test its own temporary folder. Write stores raw bytes there and returns the path;
// Path only builds a path, so the file it names need not exist.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty folder path, dir_ / name would be a bare relative name in the working
    // directory.
    ASSERT_FALSE(dir_.empty());
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // temp_ is declared before dir_, so it is constructed first and Dir() is called on a live
  // object; swapping the two members would break this.
  tavrix::test::TempFolder temp_;
  fs::path dir_ = temp_.Dir();
};

using LibraryFiles = Scratch;

// One container drives three outcomes: a readable one is listed; a missing input still yields an
// output file that starts with the failure line; and an output folder that does not exist gives
// kNotWritten.
TEST_F(LibraryFiles, ListingFailureAndUnwritableOutput) {
  const std::string demo = Write("CompiledCode.bin", AssembleOrFail(DemoDescription()));
  EXPECT_EQ(DecompileFile(demo, Path("code.txt")), DecompileResult::kListed);
  EXPECT_NE(ReadWholeFile(Path("code.txt")).find("INITIALIZESETUP:\n"), std::string::npos);

  EXPECT_EQ(DecompileFile(Path("missing.bin"), Path("code.txt")), DecompileResult::kFailed);
  EXPECT_TRUE(StartsWithFailure(ReadWholeFile(Path("code.txt"))));

  EXPECT_EQ(DecompileFile(demo, Path("no/such/folder/code.txt")), DecompileResult::kNotWritten);
}

TEST_F(LibraryFiles, TheSharedLibraryExportsDecompileScript) {
  // RTLD_NOW resolves every symbol while loading, so a library with unresolved references fails
  // here and not at its first call.
  void* lib = dlopen((std::string(TAVRIX_BIN_DIR) + "/libdisasm.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Fn = int (*)(const char*, const char*);
  const auto fn = reinterpret_cast<Fn>(dlsym(lib, "DecompileScript"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(dlsym(lib, "_ZN6tavrix6disasm10DecompileENSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERb"),
            nullptr);  // the reader stays inside
  const std::string in = Write("bad.bin", "IFPS");
  // A four-byte file is not a readable container: the C entry returns 1 and still writes a listing
  // that starts with the failure line. Null paths give 2.
  EXPECT_EQ(fn(in.c_str(), Path("code.txt").c_str()), 1);
  EXPECT_TRUE(StartsWithFailure(ReadWholeFile(Path("code.txt"))));
  EXPECT_EQ(fn(nullptr, nullptr), 2);
  dlclose(lib);
}

// Runs tavrix-decompile and waits for it, with a deadline; -1 when it was still running then.
int RunHelper(const std::vector<std::string>& args,
              std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  // The helper binary comes first, and the caller's arguments follow in their order.
  std::vector<std::string> argv = {std::string(TAVRIX_BIN_DIR) + "/tavrix-decompile"};
  argv.insert(argv.end(), args.begin(), args.end());
  tavrix::platform::ChildProcess process;
  // -100 keeps a helper that never started apart from the -1 that means the deadline passed.
  if (!process.Start(argv)) return -100;
  char sink[512];
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Output is read into sink and thrown away. A 2 ms sleep happens only when a read returns
  // nothing, which keeps the loop from spinning while it still drains promptly.
  while (process.IsRunning() && std::chrono::steady_clock::now() < deadline) {
    if (process.Read(sink, sizeof sink) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Checked again after the loop, so a child that finished as the deadline passed still reports
  // its exit code and is not terminated.
  if (!process.IsRunning()) return process.ExitCode();
  process.Terminate();
  return -1;
}

std::string Standin(const std::string& kind) {
  return std::string(TAVRIX_BIN_DIR) + "/decompiler-standins/lib" + kind + "-disasm.so";
}

using Helper = Scratch;

// Exit codes as expected here: 0 whenever the library call ran, even on an unreadable input; 2 for
// too few arguments; 3 when the library does not load; 4 when it loads without the export; 5 when
// no output file results.
TEST_F(Helper, ExitCodesTellTheFailuresApart) {
  const std::string lib = std::string(TAVRIX_BIN_DIR) + "/libdisasm.so";
  const std::string demo = Write("CompiledCode.bin", AssembleOrFail(DemoDescription()));
  const std::string out = Path("code.txt");

  // By default the rebuilt source with the listing beneath; a switch picks one of the two.
  EXPECT_EQ(RunHelper({lib, demo, out}), 0);
  EXPECT_NE(ReadWholeFile(out).find("procedure CURSTEPCHANGED(CurStep: TSETUPSTEP);\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(out).find("// CURSTEPCHANGED:\n"), std::string::npos);
  EXPECT_EQ(RunHelper({"--listing", lib, demo, out}), 0);
  // With --listing the Pascal header is absent and the bare label line is present.
  EXPECT_EQ(ReadWholeFile(out).find("procedure CURSTEPCHANGED(CurStep: TSETUPSTEP);\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(out).find("\nCURSTEPCHANGED:\n"), std::string::npos);
  EXPECT_EQ(RunHelper({"--pascal", lib, demo, out}), 0);
  EXPECT_NE(ReadWholeFile(out).find("procedure CURSTEPCHANGED(CurStep: TSETUPSTEP);\n"), std::string::npos);
  // This search also matches the "// CURSTEPCHANGED:" form, so --pascal leaves out the listing in
  // both its shapes.
  EXPECT_EQ(ReadWholeFile(out).find("CURSTEPCHANGED:\n"), std::string::npos);
  EXPECT_EQ(RunHelper({"--pascal", Standin("noexport"), demo, out}), 4);

  EXPECT_EQ(RunHelper({lib, Path("missing.bin"), out}), 0);  // the call ran: the file says why
  EXPECT_TRUE(StartsWithFailure(ReadWholeFile(out)));

  EXPECT_EQ(RunHelper({Path("libnone.so"), demo, out}), 3);
  EXPECT_FALSE(fs::exists(out));  // a stale output never passes for this run's
  EXPECT_EQ(RunHelper({"libm.so.6", demo, out}), 4);
  EXPECT_EQ(RunHelper({lib, demo, Path("no/such/folder/code.txt")}), 5);
  EXPECT_EQ(RunHelper({lib, demo}), 2);
}

// Each bad library runs inside the helper process, so the test process survives a crash or a hang
// and sees only an exit code.
TEST_F(Helper, AMisbehavingLibraryTakesOnlyTheHelperDown) {
  const std::string demo = Write("CompiledCode.bin", "IFPS");
  const std::string out = Path("code.txt");
  // Under AddressSanitizer the helper reports the crash itself and exits with 1 instead
  // of dying by the signal; either way only the helper went down.
  const int crashed = RunHelper({Standin("crashing"), demo, out});
  EXPECT_TRUE(crashed == 128 + SIGSEGV || crashed == 1) << crashed;
  // A library that returns without writing leaves no output file, and the helper reports that as
  // 5.
  EXPECT_EQ(RunHelper({Standin("silent"), demo, out}), 5);
  EXPECT_EQ(RunHelper({Standin("noexport"), demo, out}), 4);
  // The hanging library outlasts a 300 ms deadline, so RunHelper terminates the helper and returns
  // -1.
  EXPECT_EQ(RunHelper({Standin("hanging"), demo, out}, std::chrono::milliseconds(300)), -1);
}

}  // namespace
