// A damaged header never makes the unpacker claim memory its data cannot fill: each count
// or length read from a header is bounded by the bytes left. The unpacker runs here with
// 256 MB of address space; a reservation sized by a forged field fails there, shown as
// "Out of memory" or a crash, where a bounded reader says the data are damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "innounp/inno/records/setup_info.h"
#include "innounp/inno/stream/byte_reader.h"
#include "real_format_writer.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

constexpr rlim_t kAddressSpace = 256ull << 20;

// AddressSanitizer reserves terabytes of shadow memory at start, so a sanitized unpacker
// (and this test's own sanitized child) cannot run under the limit at all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
#define SKIP_WHEN_SANITIZED() \
  if (kSanitized) GTEST_SKIP() << "an address-space limit cannot hold a sanitized program"

struct LimitedRun {
  std::string output;
  bool exited = false;  // ended by itself, not by a signal
};

// Lists `installer` with -v -m in a child whose address space is limited.
LimitedRun ListWithinLimit(const std::string& installer) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const std::string program = std::string(TAVRIX_BIN_DIR) + "/innounp.exe";
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
    dup2(pipeEnds[1], 1);
    dup2(pipeEnds[1], 2);
    close(pipeEnds[0]);
    execl(program.c_str(), program.c_str(), "-v", "-m", installer.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  LimitedRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exited = WIFEXITED(status) && WEXITSTATUS(status) != 127;
  return run;
}

void ExpectBounded(const std::string& installer, const std::string& what) {
  const LimitedRun run = ListWithinLimit(installer);
  EXPECT_TRUE(run.exited) << what << "\n" << run.output;
  EXPECT_EQ(run.output.find("EOutOfMemory"), std::string::npos) << what << "\n" << run.output;
}

// The parts of a written "6.1.0 (u)" first slice: the version text, the first header block
// decoded, and everything after that block.
struct SplitSetup {
  std::string text, main, rest;
};

SplitSetup Split(const std::string& bytes) {
  using tavrix::inno::LoadU32;
  SplitSetup s;
  s.text = bytes.substr(0, 64);
  const std::size_t stored = LoadU32(&bytes[64 + 4]);
  const std::string framed = bytes.substr(64 + 9, stored);
  for (std::size_t at = 0; at < framed.size(); at += 4 + 4096) s.main += framed.substr(at + 4, 4096);
  s.rest = bytes.substr(64 + 9 + stored);
  return s;
}

class DamagedHeaderMemory : public testing::Test {
 protected:
  void SetUp() override {
    SKIP_WHEN_SANITIZED();
    RealFormatOptions options;
    options.layout = RealFormatLayout::k6100;
    const std::vector<RealFormatFile> files = {{"{app}\\readme.txt", "read me"}, {"{app}\\b.txt", "b"}};
    setup_ = WriteRealFormatInstaller(work_.Dir().string(), files, options);
    split_ = Split(ReadFile(setup_));
  }
  void Rewrite(const std::string& main, std::uint32_t lzmaDictionary = 0) {
    WriteFile(setup_, split_.text + RealFormatHeaderBlock(main, false, lzmaDictionary) + split_.rest);
  }
  TempFolder work_;
  std::string setup_;
  SplitSetup split_;
};

// Every four bytes of the header in turn read as a huge count or length (as a modified
// installer's, whose block checksums hold). The records are read in one child under the
// limit: an unbounded reservation ends it with "Out of memory" (or a crash).
TEST_F(DamagedHeaderMemory, ForgedCountsAndLengths) {
  const tavrix::inno::SetupVersion version = *tavrix::inno::ParseSetupVersion(split_.text);
  // The locations' block: its head, one chunk's checksum, then the records.
  const std::string locations = split_.rest.substr(9 + 4);
  ASSERT_NO_THROW(tavrix::inno::ParseSetupInfo(version, split_.main, locations));
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
    for (std::size_t at = 0; at + 4 <= split_.main.size(); ++at) {
      std::string main = split_.main;
      main.replace(at, 4, "\xF0\xFF\xFF\x7F", 4);
      try {
        tavrix::inno::ParseSetupInfo(version, main, locations);
      } catch (const tavrix::inno::FormatError&) {
      } catch (const std::bad_alloc&) {
        _exit(static_cast<int>(1 + at % 200));
      }
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "out of memory with a huge value near offset " << WEXITSTATUS(status) - 1;
  // The unpacker itself runs under the limit too (as the tests below use it).
  Rewrite(split_.main);
  ExpectBounded(setup_, "the written installer");
  EXPECT_NE(ListWithinLimit(setup_).output.find("{app}\\b.txt"), std::string::npos);
}

// A compressed header block whose properties name a dictionary of up to 4 GB.
TEST_F(DamagedHeaderMemory, ForgedDictionarySize) {
  for (const std::uint32_t dictionary : {1u << 20, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    Rewrite(split_.main, dictionary);
    ExpectBounded(setup_, "dictionary " + std::to_string(dictionary));
    EXPECT_NE(ListWithinLimit(setup_).output.find("{app}\\b.txt"), std::string::npos) << dictionary;
  }
}

// Every installer of the corpus lists within the same limit.
TEST(DamagedHeaderMemoryCorpus, EveryCorpusInstallerListsWithinTheLimit) {
  SKIP_WHEN_SANITIZED();
  const fs::path corpus = fs::weakly_canonical(fs::path(TAVRIX_TEST_DATA_DIR) / "../../../shared/real-installers");
  if (!fs::exists(corpus / "README.md")) GTEST_SKIP() << "the corpus of real installers is absent: " << corpus;
  for (const auto& entry : fs::recursive_directory_iterator(corpus))
    if (entry.path().extension() == ".exe") ExpectBounded(entry.path().string(), entry.path().string());
}

}  // namespace
