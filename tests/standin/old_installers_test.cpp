// Real installers of the compiler's releases 4.0 to 5.2 (the corpus's old/ folder): each
// one's files come out byte-equal to Debian's innoextract's, pass their checksums, and
// its script and embedded files read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

// TAVRIX_REAL_INSTALLERS names the corpus where it does not lie beside the repository.
fs::path Corpus() {
  if (const char* folder = std::getenv("TAVRIX_REAL_INSTALLERS")) return fs::path(folder) / "old";
  return fs::weakly_canonical(fs::path(TAVRIX_TEST_DATA_DIR) / "../../../shared/real-installers/old");
}

#define REQUIRE_OLD_CORPUS()                                                                \
  if (!fs::exists(Corpus() / "README.md")) GTEST_SKIP() << "the old installers are absent: " << Corpus()

struct OldCase {
  const char* file;
  const char* versionLine;
  const char* appName;
};

void PrintTo(const OldCase& c, std::ostream* os) { *os << c.file; }

const OldCase kOld[] = {
    {"bubble-bobble-nostalgie-4.0.9.exe", "; Version detected: 4009\n", "AppName=Bubble Bobble Nostalgie\r\n"},
    {"transformacija-4.0.10.exe", "; Version detected: 4010\n", "AppName=Transform\r\n"},
    {"geosan-regtool-4.2.6.exe", "; Version detected: 4206\n", "AppName=Emsa DLL Register Tool\r\n"},
    {"converters-firebird-1.5.6-4.2.6.exe", "; Version detected: 4206\n", "AppName={cm:MyAppName}\r\n"},
    {"decoder-5.1.2.exe", "; Version detected: 5102\n", "AppName=(De)Coder\r\n"},
    {"dbportal-bison-5.2.3.exe", "; Version detected: 5203\n", "AppName=Bison\r\n"},
    {"heliumproject-ispack-5.2.4.exe", "; Version detected: 5204\n", "AppName=Inno Setup QuickStart Pack\r\n"},
};

std::string Installer(const OldCase& c) { return (Corpus() / c.file).string(); }

// Every file below `root` by the path innoextract gives it ("{app}/x" -> "app/x"), with its
// bytes; the script, and with `withoutCopies` the copies named apart, are left out.
std::map<std::string, std::string> Contents(const fs::path& root, bool withoutCopies) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::string path = fs::relative(e.path(), root).generic_string();
    if (path == "install_script.iss" || (withoutCopies && path.find(" (copy ") != std::string::npos)) continue;
    if (path[0] == '{' && path.find("}/") != std::string::npos) path.erase(path.find("}/"), 1).erase(0, 1);
    files[path] = ReadFile(e.path());
  }
  return files;
}

class OldInstallers : public testing::TestWithParam<OldCase> {};

TEST_P(OldInstallers, FilesEqualInnoextracts) {
  REQUIRE_OLD_CORPUS();
  if (!fs::exists("/usr/bin/innoextract")) GTEST_SKIP() << "Debian's innoextract is not installed";
  const OldCase& c = GetParam();
  TempFolder reference, plain, all;
  const std::string innoextract =
      "/usr/bin/innoextract -s -e -d \"" + reference.Path() + "\" \"" + Installer(c) + "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(innoextract.c_str()), 0);
  const auto expected = Contents(reference.Dir(), false);
  ASSERT_FALSE(expected.empty());

  const auto run = RunStandIn(" -x -y -b -d\"" + plain.Path() + "\" \"" + Installer(c) + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto written = Contents(plain.Dir(), false);
  // Every destination is written without -a, also where entries share one stored file.
  EXPECT_EQ(written.size(), expected.size());
  for (const auto& [path, bytes] : written) {
    const auto found = expected.find(path);
    ASSERT_NE(found, expected.end()) << path;
    EXPECT_TRUE(found->second == bytes) << path;
  }
  // With -a every destination is written too; the copies named apart are extra.
  const auto withCopies = RunStandIn(" -x -a -y -b -d\"" + all.Path() + "\" \"" + Installer(c) + "\"");
  ASSERT_EQ(withCopies.exitCode, 0) << withCopies.output;
  EXPECT_TRUE(Contents(all.Dir(), true) == expected);
}

TEST_P(OldInstallers, EveryFilePassesItsChecksum) {
  REQUIRE_OLD_CORPUS();
  const auto run = RunStandIn(" -t -a -m -b \"" + Installer(GetParam()) + "\"");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.rfind(GetParam().versionLine, 0), 0u) << run.output;
  EXPECT_EQ(run.output.find("\nError"), std::string::npos) << run.output;
}

// The script names the setup values, languages and files; the embedded files are the
// language files with their messages named and the setup program (4.0's a plain zlib
// stream, 4.2's a header block).
TEST_P(OldInstallers, ScriptAndEmbeddedFilesRead) {
  REQUIRE_OLD_CORPUS();
  const OldCase& c = GetParam();
  TempFolder work;
  const auto run = RunStandIn(" -x -m -y -b -d\"" + work.Path() + "\" \"" + Installer(c) +
                              "\" install_script.iss embedded\\*");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string script = ReadFile(work.Dir() / "install_script.iss");
  EXPECT_EQ(script.rfind(";InnoSetupVersion=", 0), 0u);
  EXPECT_NE(script.find("\r\n[Setup]\r\n"), std::string::npos);
  EXPECT_NE(script.find(c.appName), std::string::npos) << script.substr(0, 400);
  EXPECT_NE(script.find("\r\n[Languages]\r\nName: \""), std::string::npos) << script;
  EXPECT_NE(script.find("\r\n[Files]\r\nSource: \"{"), std::string::npos) << script;
  int languages = 0;
  for (const auto& e : fs::directory_iterator(work.Dir() / "embedded")) {
    if (e.path().extension() != ".isl") continue;
    ++languages;
    const std::string isl = ReadFile(e.path());
    EXPECT_EQ(isl.rfind("[LangOptions]\r\nLanguageName=", 0), 0u) << e.path();
    // The messages by name: 4.0 and 4.1.4 to 4.2 have generations of their own.
    EXPECT_NE(isl.find("\r\n[Messages]\r\nAboutSetupMenuItem="), std::string::npos) << e.path();
    EXPECT_NE(isl.find("\r\nWizardUninstalling="), std::string::npos) << e.path();
  }
  EXPECT_GT(languages, 0);
  EXPECT_EQ(ReadFile(work.Dir() / "embedded/uninstall.exe").substr(0, 2), "MZ");
}

INSTANTIATE_TEST_SUITE_P(Corpus, OldInstallers, testing::ValuesIn(kOld), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find(".exe"));
  for (auto& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// Names that differ between the two 4.x generations, with the English texts they hold.
TEST(OldInstallers, EachGenerationsMessagesHaveTheirOwnNames) {
  REQUIRE_OLD_CORPUS();
  struct Case {
    const char* file;
    const char* line;
  };
  for (const Case c : {Case{"bubble-bobble-nostalgie-4.0.9.exe", "\r\nSelectDirectory=Select Directory\r\n"},
                       Case{"bubble-bobble-nostalgie-4.0.9.exe", "\r\nSelectDirLabel=Select the folder where you "
                                                                 "would like [name] to be installed, then click Next.\r\n"},
                       Case{"geosan-regtool-4.2.6.exe", "\r\nBrowseDialogTitle=Browse For Folder\r\n"},
                       Case{"geosan-regtool-4.2.6.exe", "\r\nWizardSelectDir=Select Destination Location\r\n"}}) {
    TempFolder work;
    const auto run = RunStandIn(" -x -m -y -b -d\"" + work.Path() + "\" \"" + (Corpus() / c.file).string() +
                                "\" embedded\\default.isl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string isl = ReadFile(work.Dir() / "embedded/default.isl");
    EXPECT_NE(isl.find(c.line), std::string::npos) << c.file << ": " << c.line << isl;
  }
}

// 4.0.10's script against the script it was built from (transformacija-4.0.10.iss): the
// values, tasks, files with their flags, icons and run entries it names come back; the
// uninstaller's registering helper, a file entry of the setup program's own, does not.
TEST(OldInstallers, ScriptOf4010MatchesItsSource) {
  REQUIRE_OLD_CORPUS();
  TempFolder work;
  const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "\" \"" +
                              (Corpus() / "transformacija-4.0.10.exe").string() + "\" install_script.iss");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string script = ReadFile(work.Dir() / "install_script.iss");
  for (const char* line : {
           "AppVerName=Transform 1.0.0.0", "DefaultGroupName=Transformacija", "AppPublisher=Mladi destruktivci",
           "AppVersion=1.0.0.0", "AllowNoIcons=yes", "AppCopyright=c2005 Sva prava pridr\xC5\xBE" "ana",
           "PrivilegesRequired=admin", "OutputBaseFilename=Transform1000", "DefaultDirName={pf}\\Transform",
           "Name: \"quicklaunchicon\"; Description: \"Create a &Quick Launch icon\"; GroupDescription: "
           "\"Additional icons:\"; MinVersion: 4.0,4.0; Flags: unchecked",
           "Source: \"{sys}\\stdole2.tlb\"; DestDir: \"{sys}\"; MinVersion: 4.0,4.0; Flags: uninsneveruninstall "
           "restartreplace regtypelib sharedfile",
           "Source: \"{sys}\\comdlg32.ocx\"; DestDir: \"{sys}\"; MinVersion: 4.0,4.0; Flags: regserver sharedfile",
           "Source: \"{app}\\transform.exe\"; DestDir: \"{app}\"; MinVersion: 4.0,4.0; Flags: ignoreversion",
           "Name: \"{userdesktop}\\Transform\"; Filename: \"{app}\\Transform.exe\"; WorkingDir: \"{app}\"; "
           "Tasks: desktopicon; MinVersion: 4.0,4.0",
           "Type: files; Name: \"{app}\\Transform.url\"",
           "Filename: \"{app}\\Transform.exe\"; WorkingDir: \"{app}\"; Description: \"Launch Transform\"; "
           "MinVersion: 4.0,4.0; Flags: nowait postinstall skipifsilent"})
    EXPECT_NE(script.find(std::string("\r\n") + line), std::string::npos) << line << "\n" << script;
  // The nine [Files] lines, each naming its source.
  const auto files = script.find("\r\n[Files]\r\n") + 11;
  std::vector<std::string> lines;
  for (std::size_t at = files; at < script.size() && script.compare(at, 2, "\r\n") != 0;) {
    const auto end = script.find("\r\n", at);
    lines.push_back(script.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_EQ(lines.size(), 9u);
  for (const auto& line : lines) EXPECT_EQ(line.rfind("Source: \"", 0), 0u) << line;
}

}  // namespace
