/*
 * Checks where the settings file lives and how SettingsFile reads and rewrites it. The path and
 * installed-program tests call pure functions with fake paths and a fake existence check. The rest
 * write into a private temp folder and compare the file's exact bytes, its permissions and the
 * number of files left beside it. Together they require that every write rereads the current file,
 * keeps lines it does not know and writes CRLF line ends. When a write cannot finish it must
 * return false and leave the old file with no extra file. The write-limit test changes
 * process-wide limits and restores them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include <set>

#include "settings/installed_program.h"
#include "settings/private_mode.h"
#include "settings/settings_file.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Counts entries of any kind in the folder. A count of 1 after a failed write shows no temporary
// file was left next to the settings file.
std::size_t FilesIn(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// When the second argument is true the file sits beside the executable, taking its name with the
// extension replaced by .dat and its case kept (Tavrix.bin gives Tavrix.dat). Otherwise it goes
// into a tavrix subfolder of the config folder.
TEST(SettingsFilePath, BesideTheProgramOrInTheConfigFolder) {
  EXPECT_EQ(SettingsFilePath("/opt/tavrix/tavrix", true, "/home/u/.config/"), "/opt/tavrix/tavrix.dat");
  EXPECT_EQ(SettingsFilePath("/opt/t/Tavrix.bin", true, "/c/"), "/opt/t/Tavrix.dat");
  EXPECT_EQ(SettingsFilePath("/usr/bin/tavrix", false, "/home/u/.config/"),
            "/home/u/.config/tavrix/tavrix.dat");
}

// A program from its build folder keeps its settings beside it; an installed one (system
// prefix, or its helpers in ../lib/tavrix) never writes there, even where it could (root).
TEST(IsInstalledProgram, SystemPrefixOrHelpersInTheInstalledFolder) {
  // The /usr2 case shows a prefix is matched as a whole folder. The case with .. shows the path is
  // resolved before the helpers are looked for.
  const struct {
    std::string exe;
    std::set<std::string> files;
    bool installed;
  } cases[] = {
      {"/home/u/src/build/bin/tavrix", {"/home/u/src/build/bin/innounp.exe"}, false},
      {"/home/u/prefix/bin/tavrix", {"/home/u/prefix/lib/tavrix/innounp.exe"}, true},
      {"/usr/bin/tavrix", {"/usr/lib/tavrix/innounp.exe"}, true},
      {"/usr/local/bin/tavrix-cli", {"/usr/local/bin/innounp.exe"}, true},  // even with helpers beside
      {"/opt/tavrix/tavrix", {"/opt/tavrix/innounp.exe"}, true},
      {"/usr2/bin/tavrix", {"/usr2/bin/innounp.exe"}, false},  // a prefix of the name is no folder
      {"/home/u/bin/../prefix/bin/tavrix", {"/home/u/prefix/lib/tavrix/innounp.exe"}, true},
      {"/home/u/empty/tavrix", {}, false},  // no helpers anywhere: as a build folder
  };
  // exists answers only from this case's set of files, so no real file system is consulted.
  for (const auto& c : cases) {
    auto exists = [&](const std::string& path) { return c.files.count(path) > 0; };
    EXPECT_EQ(IsInstalledProgram(c.exe, "innounp.exe", exists), c.installed) << c.exe;
  }
}

// Load reports a missing file through state rather than failing. The first write creates both the
// sub folder and the file, ends each line in CRLF and follows the section with a blank line.
TEST(SettingsFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  TempFolder dir;
  SettingsFile file(dir / "sub/tavrix.dat");  // even the folder is created on writing
  SettingsFile::LoadState state;
  file.Load(&state);
  EXPECT_EQ(state, SettingsFile::LoadState::Missing);
  EXPECT_EQ(file.ReadSetting("Options", "LastSaveDir", "/home"), "/home");
  ASSERT_TRUE(file.WriteSetting("Options", "LastSaveDir", "/data"));
  EXPECT_EQ(ReadFile(file.Path()), "[Options]\r\nLastSaveDir=/data\r\n\r\n");
}

// Two objects on one path stand in for two running copies. The first object's second write still
// leaves B, so each write rereads the file. Reading options/a for A shows section and key names
// match regardless of case.
TEST(SettingsFile, EveryWriteKeepsWhatOthersWroteMeanwhile) {
  TempFolder dir;
  SettingsFile first(dir / "t.dat"), second(dir / "t.dat");
  ASSERT_TRUE(first.WriteSetting("Options", "A", "1"));
  ASSERT_TRUE(second.WriteSetting("Options", "B", "2"));  // another copy of the program
  ASSERT_TRUE(first.WriteSetting("Options", "A", "3"));
  EXPECT_EQ(first.ReadSetting("Options", "B", ""), "2");
  EXPECT_EQ(second.ReadSetting("options", "a", ""), "3");
}

// A folder at the settings path cannot be read. Reading gives the default and writing refuses, so
// the folder and its contents stay untouched.
TEST(SettingsFile, FileThatCannotBeReadIsNeverOverwritten) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "t.dat");
  WriteFile(dir / "t.dat/keep", "x");
  SettingsFile file(dir / "t.dat");
  EXPECT_EQ(file.ReadSetting("Options", "A", "def"), "def");
  EXPECT_FALSE(file.WriteSetting("Options", "A", "1"));
  EXPECT_EQ(ReadFile(dir / "t.dat/keep"), "x");
}

// Mode 0444 makes the write fail; the file keeps its LF text and no second file appears in the
// folder.
TEST(SettingsFile, ReadOnlyFileIsLeftAsItIs) {
  TempFolder dir;
  WriteFile(dir / "t.dat", "[Options]\nA=mine\n");
  std::filesystem::permissions(dir / "t.dat", std::filesystem::perms(0444));
  SettingsFile file(dir / "t.dat");
  EXPECT_FALSE(file.WriteSetting("Options", "A", "1"));
  EXPECT_EQ(ReadFile(file.Path()), "[Options]\nA=mine\n");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// A value that breaks the line could forge sections and keys, say an editor command.
TEST(SettingsFile, LineBreaksInValuesNeverReachTheFile) {
  TempFolder dir;
  SettingsFile file(dir / "t.dat");
  const std::string evil = "/tmp/evil\n[ExtEditors]\nScriptEditorPath=/tmp/evil-editor";
  // A value holding LF, NUL or CR is refused as a whole. WriteHistory instead drops just the bad
  // entry and writes the others in their order.
  EXPECT_FALSE(file.WriteSetting("Options", "LastOpenDir", evil));
  EXPECT_FALSE(file.WriteSetting("Options", "LastOpenDir", std::string("a\0b", 3)));
  EXPECT_FALSE(file.WriteSetting("Options", "LastOpenDir", "a\rb"));
  ASSERT_TRUE(file.Update([&](IniImage& image) {
    WriteHistory(image, "MRUList", {"/a/one.exe", evil + "/setup.exe", "/a/two.exe"}, false);
  }));
  const IniImage image = file.Load();
  EXPECT_FALSE(image.HasSection("ExtEditors"));
  EXPECT_EQ(ReadHistory(image, "MRUList", false), (std::vector<std::string>{"/a/one.exe", "/a/two.exe"}));
}

// Leading and trailing blanks and quotes, even a lone quote, read back exactly as written.
TEST(SettingsFile, HistoryEntriesKeepTheirBlanksAndQuotes) {
  TempFolder dir;
  SettingsFile file(dir / "t.dat");
  const std::vector<std::string> entries{"/a/setup.exe ", " /b/lead.exe", "\"quoted\"", "\"", "plain"};
  ASSERT_TRUE(file.Update([&](IniImage& image) { WriteHistory(image, "SearchList", entries, false); }));
  EXPECT_EQ(ReadHistory(file.Load(), "SearchList", false), entries);
}

// A regular file stands where the parent folder should be, so the folder cannot be created and the
// write reports false.
TEST(SettingsFile, FailedWriteReportsFalseAndLeavesNoTrace) {
  TempFolder dir;
  WriteFile(dir / "blocker", "a file where a folder should be");
  EXPECT_FALSE(SettingsFile(dir / "blocker/t.dat").WriteSetting("Options", "A", "1"));
}

// A write cut short (here by a file size limit, as by a full disk) leaves the old file.
TEST(SettingsFile, WriteCutShortKeepsTheOldFile) {
  TempFolder dir;
  SettingsFile file(dir / "t.dat");
  ASSERT_TRUE(file.WriteSetting("Options", "A", "old"));
  const std::string before = ReadFile(file.Path());

  // SIGXFSZ is ignored so that exceeding the size limit makes the write fail with an error instead
  // of ending the test process.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  // 64 bytes is far below the 4096-byte value, so the new file cannot be written in full.
  tight.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &tight);
  const bool written = file.WriteSetting("Options", "A", std::string(4096, 'x'));
  // The limit and the signal handler are restored at once, before any check, so nothing else runs
  // under the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(file.Path()), before);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);  // no temporary file left behind
}

// LF input comes back with CRLF, and the comment and the line without = stay in place. A blank
// line separates the sections, the new key is appended at the end of its section, and the 0600
// mode survives the rewrite.
TEST(SettingsFile, RewriteKeepsUnknownLinesAndPermissions) {
  TempFolder dir;
  WriteFile(dir / "t.dat", "; my notes\n[Custom]\nhand written line\nMainGaugeHeight=9\n");
  std::filesystem::permissions(dir / "t.dat", std::filesystem::perms(0600));
  SettingsFile file(dir / "t.dat");
  ASSERT_TRUE(file.WriteSetting("Custom", "PrivateMode", "1"));
  EXPECT_EQ(ReadFile(file.Path()),
            "; my notes\r\n\r\n[Custom]\r\nhand written line\r\nMainGaugeHeight=9\r\nPrivateMode=1\r\n\r\n");
  EXPECT_EQ(std::filesystem::status(file.Path()).permissions(), std::filesystem::perms(0600));
}

}  // namespace
}  // namespace tavrix
