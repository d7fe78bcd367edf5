/*
 * Tests IsInnoSetupInstaller on files written into a fresh temporary folder. A file counts in two
 * ways. One is when it is named .exe in any letter case and the first translation of its version
 * resource has a Comments string containing "Inno Setup" in that exact case. The other is when the
 * 16 bytes "Inno Setup Setup" lie wholly within the first N bytes, where N is the file size or the
 * search buffer, whichever is smaller. The resource check alone, missing paths, a locked file and
 * any built samples are tested too.
 */
#include "contents/installer_identification.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/pe_builder.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using testing::BuildPe;
using testing::BuildPeWithComments;
using testing::BuildVersionInfo;
using testing::VersionInfoSpec;
using testing::WriteBytes;

const std::string kSignature = "Inno Setup Setup Data (5.5.0) (u)";

class Identification : public ::testing::Test {
 protected:
  void SetUp() override {
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (folder_ / name).string();
    WriteBytes(path, bytes);
    return path;
  }
  tavrix::test::TempFolder temp_;
  // temp_ is declared before folder_, so temp_ already exists when folder_ takes its directory
  // from it.
  fs::path folder_ = temp_.Dir();
};

struct FileCase {
  const char* name;
  const char* fileName;
  std::string bytes;
  bool installer;
};

class IdentificationCases : public Identification, public ::testing::WithParamInterface<FileCase> {};

TEST_P(IdentificationCases, ByVersionResourceOrSignature) {
  EXPECT_EQ(IsInnoSetupInstaller(Write(GetParam().fileName, GetParam().bytes)), GetParam().installer);
}

// The filler is one repeated byte, so it can never form the signature.
std::string Padding(std::size_t n) { return std::string(n, '\x90'); }

VersionInfoSpec CommentsOnlyInSecondTranslation() {
  VersionInfoSpec plan;
  // The Comments string sits only under the second translation pair. The first pair is the one
  // read, so the case using this file expects no installer.
  plan.translations = {{0x0407, 0x04b0}, {0x0409, 0x04b0}};
  plan.strings = {{"Comments", "Inno Setup"}};  // table 040904b0, not the first pair's
  return plan;
}

// SignatureEndsAtDefaultWindow starts at 164984 and ends at byte 165000, so it counts; a start at
// 165000 does not. ResourceCountsOnlyForExe shows that a .dll with the right Comments is rejected.
// FifteenBytes is one byte short of the signature.
INSTANTIATE_TEST_SUITE_P(
    Files, IdentificationCases,
    ::testing::Values(
        FileCase{"ExeWithInnoComments", "setup.exe", BuildPeWithComments("Made with Inno Setup 5"), true},
        FileCase{"UpperCaseExtension", "SETUP.EXE", BuildPeWithComments("Inno Setup"), true},
        FileCase{"CommentsCaseMatters", "setup.exe", BuildPeWithComments("inno setup"), false},
        FileCase{"ExeWithOtherComments", "tool.exe", BuildPeWithComments("A tool"), false},
        FileCase{"OtherCommentsButSignature", "setup.exe",
                 BuildPeWithComments("A tool") + Padding(5000) + kSignature, true},
        FileCase{"NoVersionResourceButSignature", "setup.exe", BuildPe("") + kSignature, true},
        FileCase{"CommentsOfSecondTranslationIgnored", "setup.exe",
                 BuildPe(BuildVersionInfo(CommentsOnlyInSecondTranslation())), false},
        FileCase{"ResourceCountsOnlyForExe", "setup.dll", BuildPeWithComments("Inno Setup"), false},
        FileCase{"FirstSliceWithSignature", "setup-0.bin", Padding(1000) + kSignature + Padding(10), true},
        FileCase{"SignatureBeyondDefaultWindow", "setup-0.bin", Padding(165000) + kSignature, false},
        FileCase{"SignatureEndsAtDefaultWindow", "setup-0.bin", Padding(165000 - 16) + kSignature, true},
        FileCase{"EmptyFile", "empty.exe", "", false},
        FileCase{"FifteenBytes", "short.bin", "Inno Setup Setu", false},
        FileCase{"ExactlyTheSignature", "sig.bin", "Inno Setup Setup", true},
        FileCase{"AlmostSignature", "near.bin", Padding(100) + "Inno Setup Setuq" + Padding(100), false}),
    [](const auto& info) { return std::string(info.param.name); });

// With N = min(size, buffer), a signature starting at N - 16 counts and one at N - 15 not.
struct WindowCase {
  const char* name;
  std::size_t signatureAt;
  std::size_t fileSize;
  // Zero or a negative value selects the default window.
  std::int64_t bufferSize;
  bool installer;
};

class SignatureWindow : public Identification, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SignatureWindow, EdgeOfTheSearchWindow) {
  const auto& c = GetParam();
  std::string bytes = Padding(c.fileSize);
  // The signature is cut where the file ends. At 285 in a 300-byte file, only its first 15 bytes
  // are written and the file size stays 300.
  bytes.replace(c.signatureAt, std::min<std::size_t>(16, c.fileSize - c.signatureAt),
                std::string("Inno Setup Setup").substr(0, c.fileSize - c.signatureAt));
  EXPECT_EQ(IsInnoSetupInstaller(Write("data.bin", bytes), c.bufferSize), c.installer);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SignatureWindow,
    ::testing::Values(WindowCase{"BufferAtNMinus16", 84, 300, 100, true},
                      WindowCase{"BufferAtNMinus15", 85, 300, 100, false},
                      WindowCase{"FileEndAtNMinus16", 284, 300, 1000, true},
                      WindowCase{"FileEndAtNMinus15", 285, 300, 1000, false},
                      WindowCase{"ZeroBufferMeansDefault", 284, 300, 0, true},
                      WindowCase{"NegativeBufferMeansDefault", 284, 300, -5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Identification, MissingFileOrFolderIsNoInstaller) {
  // A missing file and a directory both give false rather than an error.
  EXPECT_FALSE(IsInnoSetupInstaller((folder_ / "missing.exe").string()));
  EXPECT_FALSE(IsInnoSetupInstaller(folder_.string()));
  EXPECT_FALSE(CommentsNameInnoSetup((folder_ / "missing.exe").string()));
}

TEST_F(Identification, CommentsTestAloneIgnoresTheSignature) {
  // The resource check alone ignores the extension, so a.bin passes. It also ignores a signature
  // in the bytes.
  EXPECT_TRUE(CommentsNameInnoSetup(Write("a.bin", BuildPeWithComments("Inno Setup"))));
  EXPECT_FALSE(CommentsNameInnoSetup(Write("b.exe", BuildPe("") + kSignature)));
}

// Another process opens the file for writing and holds an exclusive lock on it.
TEST_F(Identification, FileHeldOpenByAnotherProcess) {
  const std::string path = Write("held-0.bin", Padding(64) + kSignature);
  const std::string exe = Write("held.exe", BuildPeWithComments("Inno Setup"));
  // ready carries the child's lock result to the parent. release keeps the child holding its locks
  // until the parent closes its write end.
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(release[1]);
    ::close(ready[0]);
    // The child opens both files for writing and takes exclusive flock locks on them. It reports
    // '1' only if every step succeeded.
    int a = ::open(path.c_str(), O_RDWR), b = ::open(exe.c_str(), O_RDWR);
    bool locked = a >= 0 && b >= 0 && ::flock(a, LOCK_EX) == 0 && ::flock(b, LOCK_EX) == 0;
    char c = locked ? '1' : '0';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(release[0], &c, 1);  // hold until the parent closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char state = 0;
  // The read blocks until the child has tried its locks, so the checks below run while the files
  // are held.
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  EXPECT_EQ(state, '1');
  EXPECT_TRUE(IsInnoSetupInstaller(path));
  EXPECT_TRUE(IsInnoSetupInstaller(exe));
  ::close(release[1]);
  ::close(ready[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The stand-in packer's sample installers, when they have been built.
TEST(IdentificationSamples, StandInInstallersAreRecognised) {
  std::vector<fs::path> samples;
  std::error_code error;
  // The error_code overload makes a missing directory yield no entries instead of throwing, which
  // leads to the skip below.
  for (const auto& entry : fs::directory_iterator(TAVRIX_SAMPLES_DIR, error)) {
    auto name = entry.path().filename().string();
    if (entry.path().extension() == ".exe" || name.ends_with("-0.bin")) samples.push_back(entry.path());
  }
  if (samples.empty()) GTEST_SKIP() << "no sample installers in " << TAVRIX_SAMPLES_DIR;
  for (const auto& sample : samples) EXPECT_TRUE(IsInnoSetupInstaller(sample.string())) << sample;
}

}  // namespace
}  // namespace tavrix
