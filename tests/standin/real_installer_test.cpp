// The unpacker on real installers built by the real compiler (the shared corpus beside
// the repository): details, listing, script, and extraction checked against Debian's
// innoextract where it reads the installer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "unpacker_run.h"

namespace fs = std::filesystem;

namespace {

// Resolves the corpus three folders above the test data folder. weakly_canonical accepts a path
// that does not exist, so the skip message still shows a tidy path when the corpus is missing.
fs::path Corpus() {
  return fs::weakly_canonical(fs::path(TAVRIX_TEST_DATA_DIR) / "../../../shared/real-installers");
}

// The corpus counts as present only when its README.md exists. A folder without that file makes
// every corpus test skip.
bool HaveCorpus() { return fs::exists(Corpus() / "README.md"); }

// Each corpus test must use this as its first statement. GTEST_SKIP returns from the test body, so
// nothing after it runs when the corpus is absent.
#define REQUIRE_CORPUS()                                                                   \
  if (!HaveCorpus()) GTEST_SKIP() << "the corpus of real installers is absent: " << Corpus()

// One installer and its expected texts. versionLine and scriptVersion must begin the details and
// the script. filesLine and appName only need to appear somewhere in them.
struct CorpusCase {
  const char* file;
  const char* versionLine;
  const char* filesLine;      // "Files: N ; Bytes: B" of the details without -m
  const char* scriptVersion;  // the script's first line
  const char* appName;
  bool innoextractReads;      // Debian's innoextract 1.9 reads data versions up to 6.1
};

// Gives googletest the installer's file name to print for a failing case, instead of the struct's
// raw bytes.
void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.file; }

// Every installer here is expected to report lzma compression and no encryption (see
// DetailsNameTheVersionAndCounts). Entries with innoextractReads false skip the comparison with
// innoextract.
const CorpusCase kCorpus[] = {
    {"googlizer.exe", "; Version detected: 5203\n", "Files: 13 ; Bytes: 5398470\n",
     ";InnoSetupVersion=5.2.3\r\n", "AppName=WinGooglizer\r\n", true},
    {"popcat.exe", "; Version detected: 5500\n", "Files: 9 ; Bytes: 743284\n",
     ";InnoSetupVersion=5.5.0\r\n", "AppName=Desktop Popcat\r\n", true},
    {"keyboarddisplay.exe", "; Version detected: 5507 (Unicode)\n", "Files: 3 ; Bytes: 94246\n",
     ";InnoSetupVersion=5.5.7 (Unicode)\r\n", "AppName=Keyboard Display\r\n", true},
    {"setupproject.exe", "; Version detected: 6100 (Unicode)\n", "Files: 10 ; Bytes: 59622\n",
     ";InnoSetupVersion=6.1.0 (Unicode)\r\n", "AppName=CodesysParser\r\n", true},
    {"sparkle.exe", "; Version detected: 6300 (Unicode)\n", "Files: 25 ; Bytes: 6641600\n",
     ";InnoSetupVersion=6.3.0 (Unicode)\r\n", "AppName=Traild Integration\r\n", false},
    {"is-sample.exe", "; Version detected: 6400 (Unicode)\n", "Files: 2 ; Bytes: 73\n",
     ";InnoSetupVersion=6.4.0.1 (Unicode)\r\n",
     "AppName=InnoSetup\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab\xe3\x82\xa2\xe3\x83\x97\xe3\x83\xaa\r\n",
     false},
    // Older layouts and layouts told apart by their data rather than their header text.
    {"spade-5.1.2.exe", "; Version detected: 5102\n", "Files: 500 ; Bytes: 9545792\n",
     ";InnoSetupVersion=5.1.2\r\n", "AppName=Smart Python multiAgent Development Environment\r\n", true},
    {"isgdip-5.5.0.1u.exe", "; Version detected: 5500 (Unicode)\n", "Files: 2 ; Bytes: 186880\n",
     ";InnoSetupVersion=5.5.0 (Unicode)\r\n", "AppName=The Witcher 3: Wild Hunt\r\n", true},
    {"setupdemo-5.5.7-26lang.exe", "; Version detected: 5507\n", "Files: 16 ; Bytes: 23418624\n",
     ";InnoSetupVersion=5.5.7\r\n", "AppName=My Program\r\n", true},
    // The compiler's releases of 2025 and 2026.
    {"gamex-6.5.2.exe", "; Version detected: 6502 (Unicode)\n", "Files: 24 ; Bytes: 105080\n",
     ";InnoSetupVersion=6.5.2 (Unicode)\r\n", "AppName=GameX\r\n", false},
    {"lionsapp-6.6.1.exe", "; Version detected: 6601 (Unicode)\n", "Files: 1 ; Bytes: 90624\n",
     ";InnoSetupVersion=6.6.1 (Unicode)\r\n", "AppName=Iions_app\r\n", false},
    {"chattybuddy-6.7.0.exe", "; Version detected: 6700 (Unicode)\n", "Files: 5 ; Bytes: 254860\n",
     ";InnoSetupVersion=6.7.0 (Unicode)\r\n", "AppName=ChattyBuddy\r\n", false},
    {"digitizeplot-7.0.0.3.exe", "; Version detected: 7000 (Unicode)\n", "Files: 4 ; Bytes: 569269\n",
     ";InnoSetupVersion=7.0.0.3 (Unicode)\r\n", "AppName=DigitizePlot\r\n", false},
};

// Builds the installer's full path in the corpus.
std::string Installer(const CorpusCase& c) { return (Corpus() / c.file).string(); }

// Runs a program to its end (at most a minute); its output is ignored.
int RunProgram(const std::vector<std::string>& argv) {
  tavrix::platform::ChildProcess process;
  std::string error;
  // A failed start gives -1, so a caller asserting exit code 0 fails.
  if (!process.Start(argv, &error)) return -1;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Output is read and dropped for as long as any arrives. The loop ends early only once the
  // process has stopped and no unread bytes remain.
  while (std::chrono::steady_clock::now() < deadline) {
    if (process.Read(buffer, sizeof buffer) > 0) continue;
    if (!process.IsRunning() && process.BytesAvailable() == 0) break;
    // The short sleep keeps the loop from spinning while the child is quiet.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child still running at the deadline is stopped. Its exit code is then whatever ExitCode
  // reports for a terminated process.
  if (process.IsRunning()) process.Terminate();
  return process.ExitCode();
}

// Only the Debian install location is checked; an innoextract elsewhere on the PATH is not used.
bool HaveInnoextract() { return fs::exists("/usr/bin/innoextract"); }

// path inside the installer as innoextract names it -> size, for every file below `root`.
std::map<std::string, std::uintmax_t> FilesBelow(const fs::path& root) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = e.file_size();
  return files;
}

// The listing's file lines as innoextract names the paths: {app}\x -> app/x, C:\x -> C$/x.
// Copies of one name told apart by the listing are left out (innoextract keeps one).
std::map<std::string, std::uintmax_t> ListedFiles(const std::string& listing) {
  std::map<std::string, std::uintmax_t> files;
  // at walks the listing line by line. A last line without a newline is taken whole, and at then
  // jumps to the end.
  std::size_t at = 0;
  while (at < listing.size()) {
    const auto end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    at = end == std::string::npos ? listing.size() : end + 1;
    // File lines carry the size right-aligned in the first ten columns, so column 9 holds its last
    // digit. Headers and shorter lines fail this test and are skipped. The path starts at column
    // 30.
    if (line.size() < 30 || line[9] < '0' || line[9] > '9') continue;
    std::string path = line.substr(30);
    // The script's own line is left out of the comparison with innoextract's files.
    if (path == "install_script.iss") continue;
    for (auto& ch : path)
      if (ch == '\\') ch = '/';
    if (path.find(" (copy ") != std::string::npos) continue;
    // Removes the braces around a leading constant. For example, {app}/readme.txt loses the brace
    // before "/" to give {app/readme.txt, then the first character to give app/readme.txt.
    if (path[0] == '{' && path.find("}/") != std::string::npos) {
      path.erase(path.find("}/"), 1);
      path.erase(0, 1);
    }
    // A drive letter's colon becomes '$', so C:/x becomes C$/x.
    if (path.size() > 1 && path[1] == ':') path[1] = '$';
    // stoull skips the size's leading spaces, so "      3309" reads as 3309.
    files[path] = std::stoull(line.substr(0, 10));
  }
  return files;
}

class RealInstallers : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(RealInstallers, DetailsNameTheVersionAndCounts) {
  REQUIRE_CORPUS();
  const auto& c = GetParam();
  const auto run = RunStandIn(" \"" + Installer(c) + "\"");
  // rfind(text, 0) == 0 is a starts-with check: the version line must come first.
  EXPECT_EQ(run.output.rfind(c.versionLine, 0), 0u) << run.output;
  EXPECT_NE(run.output.find("Compression used: lzma"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(c.filesLine), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("encrypted"), std::string::npos) << run.output;
}

TEST_P(RealInstallers, ScriptStartsWithTheVersionAndHoldsTheSetupValues) {
  REQUIRE_CORPUS();
  const auto& c = GetParam();
  TempFolder work;
  // Extracts only install_script.iss into the temporary folder.
  const auto run = RunStandIn(" -x -m -a -y -d\"" + work.Path() + "\" \"" + Installer(c) + "\" install_script.iss");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string script = ReadFile(work.Dir() / "install_script.iss");
  EXPECT_EQ(script.rfind(c.scriptVersion, 0), 0u) << script.substr(0, 200);
  // The section markers are matched with CRLF endings, so the script must keep Windows line
  // breaks.
  EXPECT_NE(script.find("\r\n[Setup]\r\n"), std::string::npos);
  EXPECT_NE(script.find(c.appName), std::string::npos) << script;
  EXPECT_NE(script.find("\r\n[Files]\r\nSource: \"{"), std::string::npos) << script;
}

TEST_P(RealInstallers, EveryFilePassesItsChecksum) {
  REQUIRE_CORPUS();
  const auto run = RunStandIn(" -x -t -a -m -b \"" + Installer(GetParam()) + "\"");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("\nError"), std::string::npos) << run.output;  // not a name holding "Error"
  EXPECT_EQ(run.output.find("Critical error"), std::string::npos) << run.output;
}

TEST_P(RealInstallers, ListingAndExtractionEqualInnoextract) {
  REQUIRE_CORPUS();
  const auto& c = GetParam();
  if (!c.innoextractReads) GTEST_SKIP() << "innoextract does not read this version";
  if (!HaveInnoextract()) GTEST_SKIP() << "Debian's innoextract is not installed";
  TempFolder reference, ours;
  // The reference extraction must succeed; its files become the expected listing.
  ASSERT_EQ(RunProgram({"/usr/bin/innoextract", "-s", "-e", "-d", reference.Dir().string(), Installer(c)}), 0);
  const auto expected = FilesBelow(reference.Dir());
  // An empty reference would make the loop below check nothing.
  ASSERT_FALSE(expected.empty());

  EXPECT_EQ(ListedFiles(RunStandIn(" -v \"" + Installer(c) + "\"").output), expected);

  const auto run = RunStandIn(" -x -y -b -d\"" + ours.Path() + "\" \"" + Installer(c) + "\"");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const auto& [path, size] : expected) {
    std::string ourPath = path;
    if (ourPath.find('$') == std::string::npos) ourPath = "{" + ourPath.replace(ourPath.find('/'), 1, "}/");
    if (ourPath.size() > 1 && ourPath[1] == '$') ourPath[1] = ':';
    EXPECT_EQ(ReadFile(ours.Dir() / ourPath), ReadFile(reference.Dir() / path)) << path;
  }
}

// The embedded files: each language file with its messages by name, and the setup
// program the installer carries (its uninstaller), which passes the loader's CRC-32.
TEST_P(RealInstallers, EmbeddedLanguageFilesAndUninstallerAreWhole) {
  REQUIRE_CORPUS();
  const auto& c = GetParam();
  TempFolder work;
  const auto run = RunStandIn(" -x -m -y -b -d\"" + work.Path() + "\" \"" + Installer(c) + "\" embedded\\*");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int languages = 0;
  for (const auto& e : fs::directory_iterator(work.Dir() / "embedded")) {
    // Only .isl files count as languages; the uninstaller and other embedded files are passed over
    // here.
    if (e.path().extension() != ".isl") continue;
    ++languages;
    const std::string isl = ReadFile(e.path());
    // Each language file must open with its [LangOptions] section and LanguageName, with CRLF
    // endings.
    EXPECT_EQ(isl.rfind("[LangOptions]\r\nLanguageName=", 0), 0u) << e.path();
    EXPECT_NE(isl.find("\r\n[Messages]\r\n"), std::string::npos) << e.path();
    EXPECT_NE(isl.find("\r\nSetupAppTitle="), std::string::npos) << e.path();
    EXPECT_NE(isl.find("\r\nButtonNext="), std::string::npos) << e.path();
  }
  EXPECT_GT(languages, 0);
  const std::string program = ReadFile(work.Dir() / "embedded/uninstall.exe");
  // The extracted uninstaller must begin with the executable mark "MZ".
  EXPECT_EQ(program.substr(0, 2), "MZ");
  const auto listing = RunStandIn(" -v -m \"" + Installer(c) + "\"");
  char line[64];
  // Rebuilds the listing's size column: ten characters right-aligned, then two spaces. For
  // example, 3309 gives "      3309  ". The extracted program's size must therefore match the size
  // the listing reports.
  std::snprintf(line, sizeof line, "%10zu  ", program.size());
  EXPECT_NE(listing.output.find(line), std::string::npos) << listing.output;
  EXPECT_NE(listing.output.find("  embedded\\uninstall.exe\n"), std::string::npos) << listing.output;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealInstallers, ::testing::ValuesIn(kCorpus),
                         [](const auto& info) {
                           // A test name may hold only letters, digits and underscores. The name
                           // is cut at the first '.' and '-' becomes '_', so spade-5.1.2.exe gives
                           // "spade". The cut names stay unique across the table.
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           for (auto& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// Where innoextract stops (6.3 and later), the [Files] entries of the script the
// installer was built from are the reference.
TEST(RealInstallers, NewestVersionListsTheFilesOfItsScript) {
  REQUIRE_CORPUS();
  // innoextract cannot read this installer, so the sizes 13 and 60 come from the files its script
  // installs.
  const auto run = RunStandIn(" -v \"" + (Corpus() / "is-sample.exe").string() + "\"");
  const auto listed = ListedFiles(run.output);
  EXPECT_EQ(listed, (std::map<std::string, std::uintmax_t>{{"app/hello.txt", 13}, {"app/README.md", 60}}));
}

// Two [Files] entries write {app}\SetupDemo.exe: the plain name holds the one the
// installer leaves in place (the later one, as innoextract also says), and with -a the
// other comes out under a name of its own; neither overwrites the other.
TEST(RealInstallers, CopiesForOneNameAreAllKept) {
  REQUIRE_CORPUS();
  const std::string installer = (Corpus() / "setupdemo-5.5.7-26lang.exe").string();
  const auto plain = RunStandIn(" -v \"" + installer + "\"");
  // Without -a, the listing shows only the copy left in place, so no "(copy " name appears.
  EXPECT_EQ(plain.output.find("(copy "), std::string::npos) << plain.output;
  const auto all = RunStandIn(" -v -a \"" + installer + "\"");
  EXPECT_NE(all.output.find("  {app}\\SetupDemo (copy 1).exe\n"), std::string::npos) << all.output;
  EXPECT_NE(all.output.find("  {app}\\SetupDemo.exe\n"), std::string::npos) << all.output;

  TempFolder work;
  // The wildcard selects both SetupDemo entries, so both copies must be written side by side.
  const auto run = RunStandIn(" -x -a -y -b -d\"" + work.Path() + "\" \"" + installer + "\" {app}\\SetupDemo*");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(work.Dir() / "{app}/SetupDemo (copy 1).exe"));
  EXPECT_TRUE(fs::exists(work.Dir() / "{app}/SetupDemo.exe"));
}

TEST(RealInstallers, EmbeddedFilesComeWithM) {
  REQUIRE_CORPUS();
  const auto run = RunStandIn(" -v -m \"" + (Corpus() / "keyboarddisplay.exe").string() + "\"");
  // The compiled code's size appears twice: in the listing with -m and in the details below. Both
  // must say 3309.
  EXPECT_NE(run.output.find("      3309  "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  embedded\\CompiledCode.bin\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  embedded\\english.isl\n"), std::string::npos) << run.output;
  const auto details = RunStandIn(" \"" + (Corpus() / "keyboarddisplay.exe").string() + "\"");
  EXPECT_NE(details.output.find("Compiled Pascal script: 3309 byte(s)\n"), std::string::npos);
}

// A damaged copy: the setup headers fail their checksums, a file's data fails its own.
TEST(RealInstallers, DamageIsReportedNotHidden) {
  REQUIRE_CORPUS();
  TempFolder work;
  const std::string original = ReadFile(Corpus() / "popcat.exe");
  struct Damage {
    std::size_t offset;
    const char* expected;
  };
  // 332987 + 64: the first header block; 56832 + 200: inside the compressed file data.
  for (const Damage d : {Damage{332987 + 64 + 20, "; Version detected: 5500\nCritical error: The setup files are corrupted"},
                         Damage{56832 + 200, "The source file is corrupted"}}) {
    // Each damage starts from a fresh copy, so exactly one byte differs from the original.
    std::string copy = original;
    // XOR with a nonzero value always changes the byte, whatever it held.
    copy[d.offset] = static_cast<char>(copy[d.offset] ^ 0x5A);
    WriteFile(work.Dir() / "damaged.exe", copy);
    const auto run = RunStandIn(" -x -y -b -d\"" + work.Path() + "out\" \"" + work.Path() + "damaged.exe\"");
    EXPECT_NE(run.output.find(d.expected), std::string::npos) << run.output;
    EXPECT_NE(run.exitCode, 0);
  }
  // A cut-short copy: the headers are missing.
  WriteFile(work.Dir() / "short.exe", original.substr(0, 332987 + 100));
  // A listing alone is enough to reach the headers and report the damage.
  const auto run = RunStandIn(" -v \"" + work.Path() + "short.exe\"");
  EXPECT_NE(run.output.find("The setup files are corrupted"), std::string::npos) << run.output;
}

}  // namespace
