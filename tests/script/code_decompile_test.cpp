// The [Code] section's decompilation out of process: the project's library on the demo's
// compiled script, and the misbehaving stand-in libraries (failing, crashing, hanging,
// silent, without the export), each ending in its own outcome while the caller goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "script/code_section.h"
#include "script_fixture.h"
#include "support/port_recorders.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";
const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

std::string Standin(const std::string& kind) { return kBin + "decompiler-standins/lib" + kind + "-disasm.so"; }

// A program folder holding the helper and the given library under the program's names.
class DecompilerFolder {
 public:
  explicit DecompilerFolder(const std::string& library, bool withHelper = true) {
    if (withHelper) fs::create_symlink(kBin + kDecompilerHelperName, Folder() + kDecompilerHelperName);
    if (!library.empty()) fs::create_symlink(library, Folder() + kDecompilerLibraryName);
  }
  std::string Folder() const { return scratch_.Path(); }
  std::string Path(const std::string& name) const { return Folder() + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

 private:
  test::TempFolder scratch_;
};

struct Case {
  const char* name;
  std::string library;  // empty: none in the folder
  bool withHelper;
  DecompileStatus status;
  const char* message;  // expected message, or the expected reason in the error listing
  int limitMs = 20000;  // roomy: a crash report under the address checker takes its time
};

TEST(DecompileFile, EachMisbehaviourEndsInItsOwnOutcome) {
  const Case cases[] = {
      {"library failure", kBin + "libdisasm.so", true, DecompileStatus::LibraryFailed, "; reason: "},
      {"crash", Standin("crashing"), true, DecompileStatus::Crashed, "; reason: the decompiler "},
      {"hang", Standin("hanging"), true, DecompileStatus::TimedOut, "did not finish within 300 ms", 300},
      {"silent", Standin("silent"), true, DecompileStatus::NoOutput, "the decompiler wrote no listing"},
      {"no export", Standin("noexport"), true, DecompileStatus::NoExport,
       "Unable to locate procedure in 'libdisasm.so'."},
      {"no library", "", true, DecompileStatus::NoLibrary, "Unable to load 'libdisasm.so'."},
      {"no helper", kBin + "libdisasm.so", false, DecompileStatus::NoHelper, "Unable to run 'tavrix-decompile'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecompilerFolder folder(c.library, c.withHelper);
    const std::string in = folder.Write("CompiledCode.bin", "IFPS not really");
    const std::string out = folder.Write("code.txt", "stale listing of another installer\n");
    test::EventsRecorder events;
    DecompileSetup setup{folder.Folder(), c.limitMs, nullptr};
    const DecompileResult result = DecompileFile(setup, in, out, events);
    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(fs::exists(out));  // a failure never leaves a listing, not even a stale one
    EXPECT_FALSE(result.ListingWritten());
    if (result.DecompilationFailed()) {
      EXPECT_EQ(result.text.rfind(kDecompileErrorLine, 0), 0u) << result.text;
      EXPECT_NE(result.text.find(c.message), std::string::npos) << result.text;
      EXPECT_TRUE(result.message.empty());
    } else {
      EXPECT_EQ(result.message, c.message);
      EXPECT_TRUE(result.text.empty());
    }
  }
}

TEST(DecompileFile, StopEndsAHangingDecompiler) {
  DecompilerFolder folder(Standin("hanging"));
  const std::string in = folder.Write("CompiledCode.bin", "IFPS");
  bool stop = false;
  test::EventsRecorder events;
  // Stop is pressed once the helper runs and the wait has begun.
  const auto press = events.Every(50, [&stop] { stop = true; });
  const DecompileResult result = DecompileFile({folder.Folder(), 60000, &stop}, in, folder.Path("code.txt"), events);
  EXPECT_EQ(result.status, DecompileStatus::Stopped);
  EXPECT_TRUE(result.text.empty());
  EXPECT_FALSE(fs::exists(folder.Path("code.txt")));
}

// The unpacker stand-in run through the real runner, for the whole [Code] pipeline.
class CodeSection : public ::testing::Test {
 protected:
  CodeSection()
      : runner_(Environment(), texts_, RunnerPorts{messages_, log_, progress_, events_}),
        run_([this](const std::string& command) { return runner_.RunUnpacker(command); }) {}

  RunnerEnvironment Environment() {
    RunnerEnvironment environment;
    environment.programFolder = kBin;
    environment.unpackerFileName = &unpacker_;
    environment.stopFlag = &stop_;
    return environment;
  }
  CodeSectionInputs Inputs(const std::string& installer, const DecompilerFolder& folder) {
    return {unpacker_, installer, work_.Path(), {folder.Folder(), 2000, &stop_}};
  }
  bool WorkFolderEmpty() const { return fs::is_empty(work_.Dir()); }

  std::string unpacker_ = "innounp.exe";
  bool stop_ = false;
  LanguageTexts texts_;
  test::MessageRecorder messages_;
  test::LogRecorder log_;
  test::ProgressRecorder progress_;
  test::EventsRecorder events_;
  UnpackerRunner runner_;
  RunCommand run_;
  test::TempFolder work_;
};

TEST_F(CodeSection, TheDemosCodeDecompilesWithTheProjectsLibrary) {
  DecompilerFolder folder(kBin + "libdisasm.so");
  const CodeSectionResult result = DecompileCode(Inputs(kDemo, folder), run_, events_, texts_);
  ASSERT_TRUE(result.usable) << result.text;
  EXPECT_EQ(result.status, DecompileStatus::Listing);
  for (const char* procedure : {"INITIALIZESETUP", "NEXTBUTTONCLICK", "CURSTEPCHANGED"})
    EXPECT_NE(result.text.find(procedure), std::string::npos) << procedure;
  EXPECT_TRUE(result.usable);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(WorkFolderEmpty());  // CompiledCode.bin and code.txt are gone
}

TEST_F(CodeSection, FailuresGiveTheMessagesTextsAndLeaveNoFiles) {
  struct Expect {
    const char* name;
    std::string library;
    std::string installer;
    const char* firstLine;  // language key of the text's first line
    const char* message;
  };
  const Expect cases[] = {
      {"crash", Standin("crashing"), kDemo, "Msg40", ""},
      {"hang", Standin("hanging"), kDemo, "Msg40", ""},
      {"silent", Standin("silent"), kDemo, "Msg40", ""},
      {"no export", Standin("noexport"), kDemo, "Msg39", "Unable to locate procedure in 'libdisasm.so'."},
      {"no library", "", kDemo, "Msg39", "Unable to load 'libdisasm.so'."},
      // An installer without compiled code: the unpacker finds no such file.
      {"no code", kBin + "libdisasm.so", std::string(TAVRIX_SAMPLES_DIR) + "/encrypted.exe", "Msg39", ""},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fs::exists(c.installer)) << c.installer;
    DecompilerFolder folder(c.library);
    messages_.shown.clear();
    const CodeSectionResult result = DecompileCode(Inputs(c.installer, folder), run_, events_, texts_);
    EXPECT_FALSE(result.usable);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.text.substr(0, result.text.find('\n')), texts_.Get(c.firstLine));
    EXPECT_FALSE(result.usable);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(WorkFolderEmpty());
  }
}

TEST_F(CodeSection, StopIsNoFailure) {
  DecompilerFolder folder(Standin("hanging"));
  // Stop once the unpacker has put the compiled code out.
  events_.beforeWait = [this] {
    if (fs::exists(work_.Path() + kCompiledCodeName)) stop_ = true;
  };
  CodeSectionInputs inputs = Inputs(kDemo, folder);
  inputs.decompiler.timeLimitMs = 60000;
  const CodeSectionResult result = DecompileCode(inputs, run_, events_, texts_);
  EXPECT_TRUE(result.stopped);  // by the unpacker or the decompiler, whichever ran then
  EXPECT_FALSE(result.usable);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(WorkFolderEmpty());
}

}  // namespace
}  // namespace tavrix
