// Installers without solid compression keep a chunk a file, and the unpacker decodes the next
// chunks on other cores while it writes: the files, their order on the console, passwords,
// test runs and damage must come out as when every chunk is decoded in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "real_format_writer.h"
#include "unpacker_run.h"

namespace {

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

// Text that compresses a little, different for each seed.
std::string Bytes(std::uint32_t seed, std::size_t size) {
  std::string s;
  s.reserve(size);
  while (s.size() < size) {
    seed = seed * 1103515245u + 12345u;
    s += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return s;
}

// Forty small files and one of 3 MB, longer than what is decoded ahead of a chunk.
std::vector<RealFormatFile> Files() {
  std::vector<RealFormatFile> files;
  for (std::uint32_t i = 0; i < 40; ++i)
    files.push_back({"{app}\\f" + std::to_string(i) + ".txt", Bytes(i + 1, 2000 + 97 * i)});
  files.insert(files.begin() + 20, {"{app}\\big.bin", Bytes(99, 3u << 20)});
  return files;
}

void ExpectAllWritten(const std::vector<RealFormatFile>& files, const UnpackerRun& run, const std::string& out) {
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::size_t at = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string line = "#" + std::to_string(i + 1) + " " + files[i].destination + "\n";
    const std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << "not in order: " << line << run.output;
    at = found;
    std::string path = files[i].destination;
    path.replace(path.find('\\'), 1, "/");
    EXPECT_EQ(ReadFile(out + "/" + path), files[i].bytes) << path;
  }
}

TEST(ChunkPerFile, EveryFileIsWrittenWholeInItsOrder) {
  using Method = RealFormatOptions::Method;
  struct Case {
    const char* name;
    bool version64;
    std::string password;
    Method method;
  };
  const auto files = Files();
  for (const Case& c : {Case{"6.1 zlib", false, "", Method::kZlib}, Case{"6.1 LZMA", false, "", Method::kLzma},
                        Case{"6.1 with ARC4", false, "key", Method::kZlib},
                        Case{"6.4 with XChaCha20", true, "key", Method::kLzma}}) {
    SCOPED_TRACE(c.name);
    TempFolder work;
    RealFormatOptions options;
    options.chunkPerFile = true;
    options.method = c.method;
    options.layout = c.version64 ? RealFormatLayout::k6401 : RealFormatLayout::k6100;
    options.password = c.password;
    const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
    const std::string password = c.password.empty() ? "" : " -p\"" + c.password + "\"";
    const auto run = RunStandIn(" -x -y -b" + password + " -d\"" + work.Path() + "out\"" + Quoted(setup));
    ExpectAllWritten(files, run, work.Path() + "out");
    const auto test = RunStandIn(" -t -b" + password + Quoted(setup));
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_EQ(test.output.find("Error"), std::string::npos) << test.output;
  }
}

// Zeros in the chunk of one file fail that file alone.
TEST(ChunkPerFile, DamageInOneChunkFailsItsFileAlone) {
  const auto files = Files();
  TempFolder work;
  RealFormatOptions options;
  options.chunkPerFile = true;
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
  const auto data = work.Dir() / "setup-1.bin";
  std::string stored = ReadFile(data);
  std::size_t mark = 0;
  for (int k = 0; k <= 10; ++k) mark = stored.find("zlb\x1a", mark + 1);  // the chunk of f10.txt
  ASSERT_NE(mark, std::string::npos);
  std::fill_n(stored.begin() + static_cast<std::ptrdiff_t>(mark + 20), 200, '\0');
  WriteFile(data, stored);

  const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out\"" + Quoted(setup));
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("Error: The source file is corrupted (data error): {app}\\f10.txt"), std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(work.Dir() / "out/{app}/f10.txt"));
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].destination == "{app}\\f10.txt") continue;
    std::string path = files[i].destination;
    path.replace(path.find('\\'), 1, "/");
    EXPECT_EQ(ReadFile(work.Dir() / "out" / path), files[i].bytes) << path;
  }
}

}  // namespace
