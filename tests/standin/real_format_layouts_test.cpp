// Every layout of the setup data from 5.1 to 7.2, three of 4.x and two before, written here
// and read back through the unpacker: the version line, the listing, the files written
// (copies for one name included), the test run's checksums and passwords; and the 4.x
// loader's table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "real_format_writer.h"
#include "unpacker_run.h"

namespace {

std::string Quoted(const std::string& path) { return " \"" + path + "\""; }

std::string Text(char seed, std::size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += std::string(1, seed) + std::to_string(i * 37 % 1009) + "\n";
  s.resize(size);
  return s;
}

constexpr std::int64_t kDay = 864000000000ll;  // a day in FILETIME units
constexpr std::uint64_t kVersion1 = 1ull << 48, kVersion2 = 2ull << 48;

// Two plain files, and two pairs of entries for one name: bass.dll newer first (by its
// version), then an older copy; notes.txt without versions, the later-dated copy first
// and a copy with comparetimestamp after it. The installer leaves the first of each in
// place, so those keep the plain name.
std::vector<RealFormatFile> Files() {
  std::vector<RealFormatFile> files = {
      {"{app}\\readme.txt", Text('r', 12000)},
      {"{app}\\bass.dll", Text('n', 5000), kVersion2},
      {"{app}\\bin\\tool.exe", Text('t', 30000)},
      {"{app}\\bass.dll", Text('o', 3000), kVersion1},
      {"{app}\\notes.txt", Text('a', 700)},
      {"{app}\\notes.txt", Text('b', 600)},
  };
  files[4].fileTime += 10 * kDay;
  files[5].compareTimestamp = true;
  return files;
}

struct Written {
  const char* listed;  // as the listing names it
  const char* path;    // below the target folder
  std::size_t file;    // in Files()
};

const Written kWritten[] = {
    {"{app}\\readme.txt", "{app}/readme.txt", 0},           {"{app}\\bass.dll", "{app}/bass.dll", 1},
    {"{app}\\bin\\tool.exe", "{app}/bin/tool.exe", 2},      {"{app}\\bass (copy 2).dll", "{app}/bass (copy 2).dll", 3},
    {"{app}\\notes.txt", "{app}/notes.txt", 4},             {"{app}\\notes (copy 2).txt", "{app}/notes (copy 2).txt", 5},
};

struct LayoutCase {
  RealFormatLayout layout;
  const char* versionLine;
  RealFormatOptions::Method method;
  bool chunkPerFile;
};

const LayoutCase kLayouts[] = {
    {RealFormatLayout::k2018, "; Version detected: 2018\n", RealFormatOptions::Method::kBzip2, true},
    {RealFormatLayout::k305, "; Version detected: 3005\n", RealFormatOptions::Method::kZlib, true},
    {RealFormatLayout::k405, "; Version detected: 4005\n", RealFormatOptions::Method::kZlib, false},
    {RealFormatLayout::k4010, "; Version detected: 4010\n", RealFormatOptions::Method::kBzip2, true},
    {RealFormatLayout::k426, "; Version detected: 4206\n", RealFormatOptions::Method::kLzma, false},
    {RealFormatLayout::k5100, "; Version detected: 5100\n", RealFormatOptions::Method::kZlib, false},
    {RealFormatLayout::k5500, "; Version detected: 5500\n", RealFormatOptions::Method::kBzip2, false},
    {RealFormatLayout::k5501, "; Version detected: 5500 (Unicode)\n", RealFormatOptions::Method::kLzma, false},
    {RealFormatLayout::k6100, "; Version detected: 6100 (Unicode)\n", RealFormatOptions::Method::kZlib, true},
    {RealFormatLayout::k6401, "; Version detected: 6400 (Unicode)\n", RealFormatOptions::Method::kLzma, false},
    {RealFormatLayout::k643, "; Version detected: 6403 (Unicode)\n", RealFormatOptions::Method::kLzma, true},
    {RealFormatLayout::k652, "; Version detected: 6502 (Unicode)\n", RealFormatOptions::Method::kLzma, false},
    {RealFormatLayout::k670, "; Version detected: 6700 (Unicode)\n", RealFormatOptions::Method::kZlib, true},
    {RealFormatLayout::k7003, "; Version detected: 7000 (Unicode)\n", RealFormatOptions::Method::kLzma, false},
    {RealFormatLayout::k720, "; Version detected: 7200 (Unicode)\n", RealFormatOptions::Method::kZstd, false},
};

class RealFormatLayouts : public testing::TestWithParam<LayoutCase> {};

RealFormatOptions OptionsOf(const LayoutCase& c) {
  RealFormatOptions options;
  options.layout = c.layout;
  options.method = c.method;
  options.chunkPerFile = c.chunkPerFile;
  return options;
}

TEST_P(RealFormatLayouts, ListedWrittenAndTestedWithEveryCopy) {
  const LayoutCase& c = GetParam();
  const auto files = Files();
  TempFolder work;
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, OptionsOf(c));

  const auto listing = RunStandIn(" -v -a" + Quoted(setup));
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  EXPECT_EQ(listing.output.rfind(c.versionLine, 0), 0u) << listing.output;
  for (const auto& w : kWritten) {
    char size[16];
    std::snprintf(size, sizeof size, "%10zu", files[w.file].bytes.size());
    EXPECT_NE(listing.output.find(std::string(size) + "  2016.02."), std::string::npos) << w.listed;
    EXPECT_NE(listing.output.find(std::string(w.listed) + "\n"), std::string::npos) << w.listed << listing.output;
  }
  // Without -a only the copies the installer leaves in place are listed.
  const auto kept = RunStandIn(" -v" + Quoted(setup));
  EXPECT_EQ(kept.output.find("(copy 2)"), std::string::npos) << kept.output;

  const std::string out = work.Path() + "out";
  const auto run = RunStandIn(" -x -a -y -b -d\"" + out + "\"" + Quoted(setup));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const auto& w : kWritten) EXPECT_TRUE(ReadFile(out + "/" + w.path) == files[w.file].bytes) << w.path;
  const std::string script = ReadFile(out + "/install_script.iss");
  EXPECT_EQ(script.rfind(";InnoSetupVersion=" + RealFormatVersionName(c.layout).substr(0, 5), 0), 0u) << script;
  // A copy listed under a name of its own says where the installer writes it.
  EXPECT_NE(script.find("Source: \"{app}\\bass (copy 2).dll\"; DestDir: \"{app}\"; DestName: \"bass.dll\""),
            std::string::npos) << script;
  EXPECT_NE(script.find("Source: \"{app}\\bass.dll\"; DestDir: \"{app}\"\r\n"), std::string::npos) << script;
  EXPECT_EQ(script.find("Architectures"), std::string::npos) << script;  // any, as the compiler's default
  const char* const kMethodNames[] = {"zip", "bzip", "lzma", "zstd"};
  EXPECT_NE(script.find("\r\nCompression=" + std::string(kMethodNames[static_cast<int>(c.method)]) + "\r\n"),
            std::string::npos) << script;
  // Before 4.0 the one language is unnamed in the data: the compiler's default.
  const std::string language = c.layout < RealFormatLayout::k405 ? "default" : "english";
  EXPECT_NE(script.find("\r\n[Languages]\r\nName: \"" + language + "\"; MessagesFile: \"embedded\\" + language +
                        ".isl\"\r\n"),
            std::string::npos) << script;

  const auto test = RunStandIn(" -t -a -b" + Quoted(setup));
  EXPECT_EQ(test.exitCode, 0) << test.output;
  EXPECT_EQ(test.output.find("Error"), std::string::npos) << test.output;
}

// The processor architectures: sets in the header before 6.3, texts from then.
TEST_P(RealFormatLayouts, ArchitecturesReachTheScript) {
  if (GetParam().layout < RealFormatLayout::k5100) GTEST_SKIP() << "architectures came in 5.1";
  TempFolder work;
  RealFormatOptions options = OptionsOf(GetParam());
  options.architecturesAllowed = "x86 x64";
  options.architecturesInstallIn64BitMode = "x64 ia64";
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), {{"{app}\\a.txt", "a"}}, options);
  const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out\"" + Quoted(setup) + " install_script.iss");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string script = ReadFile(work.Dir() / "out/install_script.iss");
  EXPECT_NE(script.find("\r\nArchitecturesAllowed=x86 x64\r\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\r\nArchitecturesInstallIn64BitMode=x64 ia64\r\n"), std::string::npos) << script;
}

// Every layout with files encrypted: nothing without the password or with a wrong one,
// everything with the right one.
TEST_P(RealFormatLayouts, EncryptedFilesNeedThePassword) {
  const LayoutCase& c = GetParam();
  if (c.layout < RealFormatLayout::k426) GTEST_SKIP() << "encryption came in 4.2.2";
  const auto files = Files();
  TempFolder work;
  RealFormatOptions options = OptionsOf(c);
  options.password = "s\xC3\xA9same";  // not ASCII: ANSI layouts hash these bytes, Unicode ones UTF-16
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);

  const auto details = RunStandIn(Quoted(setup));
  EXPECT_NE(details.output.find(" file(s) are encrypted\n"), std::string::npos) << details.output;
  struct Attempt {
    const char* switches;
    const char* expected;
    bool written;
  };
  for (const auto& a : {Attempt{" -b", "file is encrypted but no password has been specified", false},
                        Attempt{" -b -p\"sesame\"", "Incorrect password", false},
                        Attempt{" -b -p\"s\xC3\xA9same\"", "#1 {app}\\readme.txt", true}}) {
    SCOPED_TRACE(a.switches);
    const std::string out = work.Path() + "out" + std::to_string(std::string(a.switches).size());
    const auto run = RunStandIn(" -x -a -y" + std::string(a.switches) + " -d\"" + out + "\"" + Quoted(setup));
    EXPECT_NE(run.output.find(a.expected), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode == 0, a.written) << run.output;
    for (const auto& w : kWritten)
      EXPECT_EQ(ReadFile(out + "/" + w.path) == files[w.file].bytes, a.written) << w.path;
  }
  const auto test = RunStandIn(" -t -a -b -p\"s\xC3\xA9same\"" + Quoted(setup));
  EXPECT_EQ(test.exitCode, 0) << test.output;
}

// Up to 5.1.4 the loader keeps its offset table at the end of setup.exe, found through
// the "Inno" mark at 0x30; each generation of the table has its own fields (before 4.0
// the offset of the messages the loader keeps). Up to 4.1.5 the setup program it carries
// is a plain zlib stream.
TEST(RealFormatLoaderTables, HeadersDataAndProgramAreFoundInSetupExe) {
  const std::string program = "MZ" + Text('p', 9000);
  for (const auto layout : {RealFormatLayout::k2018, RealFormatLayout::k305, RealFormatLayout::k405,
                            RealFormatLayout::k4010, RealFormatLayout::k426}) {
    SCOPED_TRACE(RealFormatVersionName(layout));
    const auto files = Files();
    TempFolder work;
    RealFormatOptions options;
    options.layout = layout;
    options.setupExe = true;
    options.setupProgram = program;
    const std::string setup = WriteRealFormatInstaller(work.Dir().string(), files, options);
    const auto test = RunStandIn(" -t -a -b" + Quoted(setup));
    EXPECT_EQ(test.exitCode, 0) << test.output;
    EXPECT_NE(test.output.find("{app}\\bass (copy 2).dll"), std::string::npos) << test.output;

    const std::string out = work.Path() + "out";
    const auto run = RunStandIn(" -x -a -m -y -b -d\"" + out + "\"" + Quoted(setup));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const auto& w : kWritten) EXPECT_TRUE(ReadFile(out + "/" + w.path) == files[w.file].bytes) << w.path;
    // 4.2's program is a header block of its own; none is written there.
    if (layout != RealFormatLayout::k426) {
      EXPECT_TRUE(ReadFile(out + "/embedded/uninstall.exe") == program);
    }
  }
}

// The tables before 4.0.10 carry no checksum: a damaged program size larger than its
// stored bytes can hold is no program, and nothing is reserved for it.
TEST(RealFormatLoaderTables, AnImpossibleProgramSizeIsNoProgram) {
  TempFolder work;
  RealFormatOptions options;
  options.layout = RealFormatLayout::k405;
  options.setupExe = true;
  options.setupProgram = "MZ" + Text('p', 9000);
  const std::string setup = WriteRealFormatInstaller(work.Dir().string(), Files(), options);
  std::string bytes = ReadFile(setup);
  const std::size_t programSize = bytes.size() - 40 + 12 + 3 * 4;  // in the table that ends the file
  bytes.replace(programSize, 4, "\xF0\xFF\xFF\xFF");
  WriteFile(setup, bytes);
  const auto listing = RunStandIn(" -v -m" + Quoted(setup));
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  EXPECT_NE(listing.output.find("{app}\\readme.txt\n"), std::string::npos) << listing.output;
  EXPECT_EQ(listing.output.find("uninstall.exe"), std::string::npos) << listing.output;
}

INSTANTIATE_TEST_SUITE_P(, RealFormatLayouts, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           std::string name = "v" + RealFormatVersionName(info.param.layout);
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
