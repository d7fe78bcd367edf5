// Data that starts past 4 GB in its slice (64-bit offsets, from 6.5.2 in the file
// locations): listed, tested and extracted right. The slice is a sparse file: the gap is
// never written to disk.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

#include "real_format_writer.h"
#include "unpacker_run.h"

namespace {

constexpr std::uint64_t kPast4G = (4ull << 30) + 12345;

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

// Whether the folder's file system keeps a hole of `size` bytes without writing it.
bool HolesStayUnwritten(const std::string& folder, std::uint64_t size) {
  const std::string probe = folder + "/probe";
  {
    std::ofstream file(probe, std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size));
    file << 'x';
  }
  struct stat st {};
  const bool sparse = stat(probe.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_blocks) * 512 < (1u << 20);
  std::remove(probe.c_str());
  return sparse;
}

TEST(LargeOffset, DataPast4GigabytesIsListedTestedAndExtracted) {
  TempFolder work;
  // A hole of 64 MB first: where it takes room, 4 GB would too.
  if (!HolesStayUnwritten(work.Path(), 64u << 20)) GTEST_SKIP() << "the file system writes no sparse files";
  std::string tool(70000, '\0');
  for (std::size_t i = 0; i < tool.size(); ++i) tool[i] = static_cast<char>(i * 131 % 251);
  const std::vector<RealFormatFile> files = {{"{app}\\readme.txt", "read me\r\n"}, {"{app}\\bin\\tool.dll", tool}};
  for (const bool chunkPerFile : {false, true}) {
    SCOPED_TRACE(chunkPerFile ? "a chunk a file" : "solid");
    const std::string folder = work.Path() + (chunkPerFile ? "/apart" : "/solid");
    std::filesystem::create_directories(folder);
    RealFormatOptions options;
    options.layout = RealFormatLayout::k720;
    options.method = RealFormatOptions::Method::kLzma;
    options.chunkPerFile = chunkPerFile;
    options.dataGap = kPast4G;
    const std::string setup = WriteRealFormatInstaller(folder, files, options);

    const auto listing = RunStandIn(" -v" + Quoted(setup));
    EXPECT_NE(listing.output.find("     70000  "), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("{app}\\bin\\tool.dll\n"), std::string::npos) << listing.output;
    const auto test = RunStandIn(" -t -b" + Quoted(setup));
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_EQ(test.output.find("rror"), std::string::npos) << test.output;
    const auto run = RunStandIn(" -x -y -b -d\"" + folder + "/out\"" + Quoted(setup));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ReadFile(folder + "/out/{app}/bin/tool.dll") == tool) << run.output;
    EXPECT_EQ(ReadFile(folder + "/out/{app}/readme.txt"), "read me\r\n");
  }
}

}  // namespace
