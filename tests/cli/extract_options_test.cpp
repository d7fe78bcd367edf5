// tavrix-cli's extraction under the options innoextract users know: test, the files taken
// by pattern and language, what meets a file already there, file times, how much is said,
// several installers in one call, and the [Dirs] folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "cli_process.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using test::CliProcess;
using test::CliRun;

const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";
const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";

using Paths = std::set<std::string>;

class CliExtract : public test::CliFolderTest {
 protected:

  // The regular files below folder, with "/" between the folders.
  static Paths FilesBelow(const fs::path& folder) {
    Paths files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file()) files.insert(fs::relative(it->path(), folder).generic_string());
    return files;
  }

  // A copy of the demo with one byte of DemoApp.exe's stored data changed.
  fs::path DamagedDemo() {
    std::string bytes = CliProcess::ReadFile(kDemo);
    const std::size_t at = bytes.find("stand-in of the demo program");
    EXPECT_NE(at, std::string::npos);
    bytes[at] ^= 0x20;
    const fs::path copy = root_ / "damaged.exe";
    test::WriteFile(copy.string(), bytes);
    return copy;
  }
};

TEST_F(CliExtract, TestChecksEveryFileAndNamesTheDamagedOnes) {
  const CliRun intact = Run({"test", kDemo});
  EXPECT_EQ(intact.exitCode, 0) << intact.err;
  EXPECT_EQ(intact.out, "");

  const fs::path damaged = DamagedDemo();
  const CliRun run = Run({"test", damaged.string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("damaged: {app}\\DemoApp.exe\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("damaged: {app}\\config.ini"), std::string::npos) << run.err;
  // Nothing written beside the installer, none in the current folder of the test.
  EXPECT_EQ(FilesBelow(root_ / "tmp"), Paths{});
  EXPECT_FALSE(fs::exists(root_ / "{app}"));

  // An encrypted installer is tested with its password, from a file.
  const std::string encrypted = std::string(TAVRIX_SAMPLES_DIR) + "/encrypted.exe";
  const struct {
    const char* password;  // nullptr: no --password-file
    int exitCode;
    const char* onStderr;
  } passwords[] = {{"tavrix-sample", 0, ""}, {"wrong", 1, "Incorrect password"}, {nullptr, 1, "--password-file"}};
  for (const auto& p : passwords) {
    std::vector<std::string> args = {"test", encrypted};
    if (p.password) {
      test::WriteFile((root_ / "password.txt").string(), p.password);
      args.insert(args.begin() + 1, {"--password-file", (root_ / "password.txt").string()});
    }
    const CliRun tested = Run(args);
    EXPECT_EQ(tested.exitCode, p.exitCode) << (p.password ? p.password : "none") << "\n" << tested.err;
    EXPECT_NE(tested.err.find(p.onStderr), std::string::npos) << tested.err;
  }
}

// The files each choice takes, as written and as --dry-run announces them.
TEST_F(CliExtract, PatternsAndLanguageChooseTheFiles) {
  const struct {
    std::vector<std::string> options;
    Paths files;
  } cases[] = {
      {{"--include", "*.TXT", "--exclude", "{app}\\docs"},
       {"{app}/license.txt", "{app}/readme_en.txt", "{app}/readme_ru.txt"}},
      {{"--include", "{APP}/docs"}, {"{app}/docs/license.txt", "{app}/docs/manual.txt"}},
      {{"--include", "**/man?al.*"}, {"{app}/docs/manual.txt"}},
      {{"--include", "{app}/*.exe", "--include", "{sys}\\*"}, {"{app}/DemoApp.exe", "{sys}/demohelper.dll"}},
      {{"--language", "ru", "--language-only"}, {"{app}/docs/manual.txt", "{app}/readme_ru.txt"}},
      {{"--language", "EN", "--include", "{app}/readme*"}, {"{app}/readme_en.txt"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string out = (root_ / ("out" + std::to_string(++n))).string();
    std::vector<std::string> args = {"extract", "-o", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(kDemo);
    const std::string what = c.options[0] + " " + c.options[1];

    std::vector<std::string> dry = args;
    dry.insert(dry.begin() + 1, "--dry-run");
    const CliRun announced = Run(dry);
    EXPECT_EQ(announced.exitCode, 0) << what << "\n" << announced.err;
    EXPECT_FALSE(fs::exists(out)) << what << ": a dry run made the folder";
    std::istringstream lines(announced.out);
    Paths listed;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_EQ(line.rfind(out + "/", 0), 0u) << line;
      listed.insert(line.substr(out.size() + 1));
    }
    EXPECT_EQ(listed, c.files) << what;

    const CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << what << "\n" << run.err;
    EXPECT_EQ(FilesBelow(out), c.files) << what;
  }
}

TEST_F(CliExtract, AnUnknownLanguageIsRefusedWithTheInstallersLanguages) {
  const fs::path out = root_ / "out";
  const CliRun run = Run({"extract", "--language", "de", "-o", out.string(), kDemo});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no language de; its languages: en, ru"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out));
}

// An existing {app}/license.txt under each policy: what the folder holds afterwards.
TEST_F(CliExtract, CollisionsWithFilesAlreadyThere) {
  const std::string packed = CliProcess::ReadFile(std::string(TAVRIX_SOURCE_DIR) + "/samples/demo/files/{app}/license.txt");
  ASSERT_FALSE(packed.empty());
  const struct {
    const char* policy;
    int exitCode;
    std::string license;       // {app}/license.txt afterwards
    std::string renamed;       // {app}/license$1.txt afterwards; empty: none
    std::size_t files;         // files in the folder afterwards
  } cases[] = {
      {"overwrite", 0, packed, "", 11},
      {"skip", 0, "mine", "", 11},
      {"rename", 0, "mine", packed, 12},
      {"rename-all", 0, "mine", packed, 12},
      {"error", 1, "mine", "", 1},
  };
  for (const auto& c : cases) {
    const fs::path out = root_ / c.policy;
    test::WriteFile((out / "{app}/license.txt").string(), "mine");
    const CliRun run = Run({"extract", "--collisions", c.policy, "-o", out.string(), kDemo});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.policy << "\n" << run.err;
    EXPECT_EQ(CliProcess::ReadFile(out / "{app}/license.txt"), c.license) << c.policy;
    EXPECT_EQ(fs::exists(out / "{app}/license$1.txt"), !c.renamed.empty()) << c.policy;
    if (!c.renamed.empty()) {
      EXPECT_EQ(CliProcess::ReadFile(out / "{app}/license$1.txt"), c.renamed) << c.policy;
    }
    EXPECT_EQ(FilesBelow(out).size(), c.files) << c.policy;
    if (c.exitCode != 0) {
      EXPECT_NE(run.err.find("license.txt is there already"), std::string::npos) << run.err;
    }
  }
  // A second renaming run takes the next free number, and leaves no folder of its own.
  const fs::path out = root_ / "rename";
  EXPECT_EQ(Run({"extract", "--collisions", "rename", "-o", out.string(), kDemo}).exitCode, 0);
  EXPECT_TRUE(fs::exists(out / "{app}/license$2.txt"));
  EXPECT_TRUE(fs::exists(out / "{app}/DemoApp$1.exe"));
  for (const auto& entry : fs::directory_iterator(out))
    EXPECT_NE(entry.path().filename().string().rfind(".tavrix", 0), 0u) << entry.path();
}

// A destination whose {app} is a link to a folder elsewhere: renamed copies, skipped
// files and --no-times leave that folder as it was.
TEST_F(CliExtract, NothingLandsThroughALinkInTheDestination) {
  const fs::path elsewhere = root_ / "elsewhere";
  test::WriteFile((elsewhere / "license.txt").string(), "outside");
  const auto before = fs::last_write_time(elsewhere / "license.txt") - std::chrono::hours(24);
  fs::last_write_time(elsewhere / "license.txt", before);
  for (const char* policy : {"rename", "skip", "overwrite"}) {
    const fs::path out = root_ / policy;
    fs::create_directories(out);
    fs::create_directory_symlink(elsewhere, out / "{app}");
    Run({"extract", "--collisions", policy, "--no-times", "-o", out.string(), kDemo});
    EXPECT_EQ(FilesBelow(elsewhere), Paths{"license.txt"}) << policy;
    EXPECT_EQ(CliProcess::ReadFile(elsewhere / "license.txt"), "outside") << policy;
    EXPECT_EQ(fs::last_write_time(elsewhere / "license.txt"), before) << policy;
    EXPECT_TRUE(fs::exists(out / "{sys}/demohelper.dll")) << policy;
  }
}

// The listing's date of each file ("2015.09.30 05:32"), by its path below the folder.
std::map<std::string, std::string> ListedDates(const std::string& listing) {
  std::map<std::string, std::string> dates;
  std::istringstream rows(listing);
  for (std::string line; std::getline(rows, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    if (cells.size() < 4) continue;
    std::string path = cells[0] + cells[1];
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path[0] == '/') path.erase(0, 1);
    dates[path] = cells[3];
  }
  return dates;
}

std::string LocalMinute(const fs::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return "missing";
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y.%m.%d %H:%M", &local);
  return text;
}

// The files keep the installer's times, also when written under a new name; --no-times
// gives them the time of writing.
TEST_F(CliExtract, FilesKeepTheInstallersTimesUnlessAskedNot) {
  const auto dates = ListedDates(Run({"list", kDemo}).out);
  ASSERT_EQ(dates.count("{app}/DemoApp.exe"), 1u);
  ASSERT_NE(dates.at("{app}/DemoApp.exe"), dates.at("{app}/readme_en.txt"));

  const fs::path out = root_ / "out";
  ASSERT_EQ(Run({"extract", "-o", out.string(), kDemo}).exitCode, 0);
  ASSERT_EQ(Run({"extract", "--collisions", "rename", "-o", out.string(), kDemo}).exitCode, 0);
  for (const auto& [path, date] : dates) {
    EXPECT_EQ(LocalMinute(out / path), date) << path;
    fs::path renamed = out / path;
    renamed.replace_filename(renamed.stem().string() + "$1" + renamed.extension().string());
    EXPECT_EQ(LocalMinute(renamed), date) << renamed;
  }

  // The script's DestName renames move files; they keep their times too.
  const fs::path named = root_ / "named";
  ASSERT_EQ(Run({"extract", "--dest-names", "--language", "en", "-o", named.string(), kDemo}).exitCode, 0);
  EXPECT_EQ(LocalMinute(named / "{app}/readme.txt"), dates.at("{app}/readme_en.txt"));

  const fs::path fresh = root_ / "fresh";
  const auto before = std::chrono::system_clock::now() - std::chrono::minutes(1);
  ASSERT_EQ(Run({"extract", "--no-times", "-o", fresh.string(), kDemo}).exitCode, 0);
  for (const auto& [path, date] : dates) {
    struct stat info {};
    ASSERT_EQ(stat((fresh / path).c_str(), &info), 0) << path;
    EXPECT_GE(std::chrono::system_clock::from_time_t(info.st_mtime), before) << path;
  }
}

// --quiet and --silent keep the closing report and the notes off stderr; an error is said
// either way, with the unpacker's last lines only without --silent.
TEST_F(CliExtract, QuietAndSilentSayOnlyWhatIsAsked) {
  const fs::path out = root_ / "out", damaged = DamagedDemo();
  const CliRun normal = Run({"extract", "-o", out.string(), kDemo});
  EXPECT_NE(normal.err, "");
  for (const char* level : {"--quiet", "-q", "--silent", "-s"}) {
    const CliRun run = Run({"extract", level, "-o", (root_ / level).string(), kDemo});
    EXPECT_EQ(run.exitCode, 0) << level;
    EXPECT_EQ(run.err, "") << level;
    EXPECT_EQ(FilesBelow(root_ / level).size(), 11u) << level;
    const CliRun test = Run({"test", level, kDemo});
    EXPECT_EQ(test.err, "") << level;
    const CliRun refused = Run({"extract", level, "--collisions", "error", "-o", out.string(), kDemo});
    EXPECT_EQ(refused.exitCode, 1) << level;
    EXPECT_NE(refused.err.find("is there already"), std::string::npos) << level;
    const bool silent = level[1] == 's' || level[2] == 's';
    const CliRun failed = Run({"extract", level, "-o", (root_ / "damaged" / level).string(), damaged.string()});
    EXPECT_EQ(failed.exitCode, 1) << level;
    EXPECT_EQ(failed.err.find("innounp: ") != std::string::npos, !silent) << level << "\n" << failed.err;
    if (silent) {
      EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    }
  }
}

// Several installers: each into a folder named for it; the worst exit code counts and a
// damaged one does not keep the others from being extracted.
TEST_F(CliExtract, SeveralInstallersEachIntoItsOwnFolder) {
  const fs::path damaged = DamagedDemo();
  const fs::path out = root_ / "out";
  const CliRun run = Run({"extract", "-o", out.string(), kDemo, damaged.string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(FilesBelow(out / "demo").size(), 11u);
  EXPECT_TRUE(fs::exists(out / "damaged/{app}/config.ini"));
  EXPECT_FALSE(fs::exists(out / "damaged/{app}/DemoApp.exe"));

  // A dry run names each file where it would land.
  const CliRun dry = Run({"extract", "--dry-run", "--include", "{app}/docs/manual.txt", "-o", "out", kDemo,
                          damaged.string()});
  EXPECT_EQ(dry.exitCode, 0) << dry.err;
  EXPECT_EQ(dry.out, "out/demo/{app}/docs/manual.txt\nout/damaged/{app}/docs/manual.txt\n");

  const CliRun test = Run({"test", kDemo, damaged.string()});
  EXPECT_EQ(test.exitCode, 1);
  EXPECT_NE(test.err.find("damaged: {app}\\DemoApp.exe"), std::string::npos) << test.err;
}

// The [Dirs] folders, empty ones too, below the destination as the files' folders are;
// a folder that would leave it is refused and said.
TEST_F(CliExtract, DirsSectionFoldersAreMadeInsideTheDestination) {
  const fs::path package = root_ / "package";
  test::WriteFile((package / "files/{app}/a.txt").string(), "a");
  test::WriteFile((package / "install_script.iss").string(),
                  "[Setup]\r\nAppName=Dirs\r\n\r\n[Dirs]\r\nName: \"{app}\\data\\cache\"\r\n"
                  "Name: \"{commonappdata}\\Dirs\\\"\r\nName: \"{app}\\..\\..\\..\\escaped\"\r\n"
                  "Name: \"{app}\\red\x1b[31m\"\r\n");
  test::WriteFile((package / "package.txt").string(), "version=5.5.0\nunicode=yes\nscript=install_script.iss\nfiles=files\n");
  const fs::path installer = root_ / "dirs.exe";
  const std::string pack = kBin + "tavrix-pack '" + (package / "package.txt").string() + "' '" + installer.string() +
                           "' > /dev/null";
  ASSERT_EQ(std::system(pack.c_str()), 0);
  const struct {
    const char* name;
    std::vector<std::string> options;
    const char* cache;   // where {app}\data\cache lands
    bool commonData;     // whether {commonappdata}\Dirs is made
  } cases[] = {{"every file", {}, "{app}/data/cache", true},
               {"{app} only by pattern", {"--include", "{app}"}, "{app}/data/cache", false},
               {"--app-only", {"--app-only"}, "data/cache", false}};
  for (const auto& c : cases) {
    const fs::path out = root_ / "deep" / c.name;
    std::vector<std::string> args = {"extract", "-o", out.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(installer.string());
    const CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find("escaped is not made"), std::string::npos) << c.name << "\n" << run.err;
    // A control character in a folder's name is refused, and said without it.
    EXPECT_NE(run.err.find("red?[31m is not made"), std::string::npos) << c.name << "\n" << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << c.name;
    EXPECT_TRUE(fs::is_directory(out / c.cache)) << c.name;
    EXPECT_EQ(fs::is_directory(out / "{commonappdata}/Dirs"), c.commonData) << c.name;
  }
  EXPECT_FALSE(fs::exists(root_ / "escaped"));
  EXPECT_FALSE(fs::exists(root_.parent_path() / "escaped"));
}

// Real installers against Debian's innoextract as the reference: the same times on the
// same files of {app}, and the same empty folders ([Dirs] among them).
TEST_F(CliExtract, RealInstallersTimesAndFoldersAsInnoextractMakesThem) {
  const fs::path corpus = fs::path(TAVRIX_SOURCE_DIR) / "../shared/real-installers";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no real installers at " << corpus;
  if (std::system("innoextract --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no innoextract";
  for (const char* name : {"spade-5.1.2.exe", "popcat.exe"}) {
    const fs::path installer = corpus / name, ours = root_ / "ours" / name, theirs = root_ / "theirs" / name;
    fs::create_directories(theirs);
    ASSERT_EQ(Run({"extract", "-q", "-o", ours.string(), installer.string()}).exitCode, 0) << name;
    const std::string reference = "innoextract -q -s -d '" + theirs.string() + "' '" + installer.string() + "'";
    ASSERT_EQ(std::system(reference.c_str()), 0) << name;
    std::size_t compared = 0;
    Paths emptyOurs, emptyTheirs;
    for (const auto& entry : fs::recursive_directory_iterator(theirs / "app")) {
      const fs::path twin = ours / "{app}" / fs::relative(entry.path(), theirs / "app");
      if (entry.is_directory() && fs::is_empty(entry.path())) emptyTheirs.insert(twin.string());
      if (!entry.is_regular_file() || !fs::exists(twin)) continue;
      EXPECT_EQ(fs::last_write_time(twin), entry.last_write_time()) << twin;
      ++compared;
    }
    for (const auto& entry : fs::recursive_directory_iterator(ours / "{app}"))
      if (entry.is_directory() && fs::is_empty(entry.path())) emptyOurs.insert(entry.path().string());
    EXPECT_GT(compared, 2u) << name;
    EXPECT_EQ(emptyOurs, emptyTheirs) << name;
  }
}

}  // namespace
}  // namespace tavrix
