// The reconstructed script of each corpus installer, read with the program's own script
// primitives: the values must be those of the .iss source the installer was built from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "innounp/inno/loader/real_installer.h"
#include "innounp/inno/output/script_writer.h"
#include "script/script_sections.h"

namespace fs = std::filesystem;
using namespace tavrix;

namespace {

// TAVRIX_REAL_INSTALLERS names the corpus where it does not lie beside the repository.
fs::path Corpus() {
  if (const char* folder = std::getenv("TAVRIX_REAL_INSTALLERS")) return folder;
  return fs::weakly_canonical(fs::path(TAVRIX_TEST_DATA_DIR) / "../../../shared/real-installers");
}

ScriptLines Lines(const std::string& text) {
  ScriptLines lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    const auto end = text.find("\r\n", at);
    if (end == std::string::npos) {
      if (at < text.size()) lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::vector<std::string> Values(const ScriptLines& lines, const char* header, const char* key,
                                Occurrence which = Occurrence::First) {
  std::vector<std::string> values;
  SectionEntries(lines, header, key, which, [&](std::size_t, const std::string& line) {
    values.push_back(ParamValue(line, key));
    return true;
  });
  return values;
}

struct ScriptCase {
  const char* file;
  const char* appName;
  const char* appVerName;
  const char* defaultDirName;
  std::vector<std::string> languages;
  std::vector<std::string> fileDestinations;  // DestDir of each [Files] entry
  std::vector<std::string> registrySubkeys;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.file; }

// From the .iss sources (macros expanded). The keyboard display installer was built
// from an earlier state of its script: version 0.7.0, not the 0.7.1 the file holds now.
const ScriptCase kCases[] = {
    {"googlizer.exe", "WinGooglizer", "WinGooglizer 1.0", "{pf}\\WinGooglizer", {"english"},
     std::vector<std::string>(13, "{app}"), {}},
    {"popcat.exe", "Desktop Popcat", "Desktop Popcat", "{pf}\\Desktop Popcat", {"english"},
     std::vector<std::string>(9, "{app}"), {}},
    {"keyboarddisplay.exe", "Keyboard Display", "Keyboard Display Beta", "{pf}\\Keyboard Display",
     {"english"}, std::vector<std::string>(3, "{app}"),
     {"Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Software\\Microsoft\\Windows\\CurrentVersion\\Run"}},
    {"is-sample.exe", "InnoSetup\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab\xe3\x82\xa2\xe3\x83\x97\xe3\x83\xaa",
     "InnoSetup\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab\xe3\x82\xa2\xe3\x83\x97\xe3\x83\xaa version 0.0",
     "{localappdata}\\InnoSetup-Sample", {"jp"}, {"{app}", "{app}"}, {}},
    // A 4.0.10 installer (from Proba2.iss, its one language the default one).
    {"old/transformacija-4.0.10.exe", "Transform", "Transform 1.0.0.0", "{pf}\\Transform", {"default"},
     {"{sys}", "{sys}", "{sys}", "{sys}", "{sys}", "{sys}", "{sys}", "{sys}", "{app}"}, {}},
};

class CorpusScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(CorpusScript, ReadsBackTheSourceValues) {
  const auto& c = GetParam();
  if (!fs::exists(Corpus() / c.file)) GTEST_SKIP() << "the corpus of real installers is absent: " << Corpus();
  const auto installer = inno::OpenRealInstaller((Corpus() / c.file).string());
  ASSERT_EQ(installer.status, inno::OpenStatus::kOk) << installer.problem;
  const ScriptLines lines = Lines(inno::WriteScript(installer.info));
  EXPECT_EQ(ReadSetupValue(lines, "AppName"), c.appName);
  EXPECT_EQ(ReadSetupValue(lines, "AppVerName"), c.appVerName);
  EXPECT_EQ(ReadSetupValue(lines, "DefaultDirName"), c.defaultDirName);
  EXPECT_EQ(Values(lines, "[languages]", "Name:", Occurrence::Last), c.languages);
  EXPECT_EQ(Values(lines, "[files]", "DestDir:"), c.fileDestinations);
  for (const auto& name : Values(lines, "[languages]", "MessagesFile:", Occurrence::Last))
    EXPECT_EQ(name.rfind("embedded\\", 0), 0u) << name;
  EXPECT_EQ(Values(lines, "[registry]", "Subkey:"), c.registrySubkeys);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusScript, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  for (auto& ch : name)
    if (ch == '-' || ch == '/') ch = '_';
  return name;
});

}  // namespace

namespace {

// What the installer stores beyond the values above: registry roots as written (HKA, never
// HKCU in its place), [Setup] values the compiler keeps as flags and choices, options
// turned off against the compiler's default, and the licence as an embedded file.
struct StoredCase {
  const char* file;
  std::vector<std::string> lines;      // each a whole line of the script
  std::vector<std::string> notFound;   // text that must not appear
};

const StoredCase kStored[] = {
    {"snowball-6.4.2-spanned.exe",
     {"LicenseFile=embedded\\License.txt", "WizardStyle=modern"},
     {"Root: HKCU", "Root: HKLM"}},
    {"keyboarddisplay.exe", {"DisableWelcomePage=no", "SolidCompression=yes"}, {}},
    {"popcat.exe", {"LicenseFile=embedded\\License.txt"}, {"DisableWelcomePage"}},
    {"digitizeplot-7.0.0.3.exe",
     {"DisableProgramGroupPage=yes", "DisableDirPage=auto", "WizardStyle=modern", "SolidCompression=yes",
      "ArchitecturesInstallIn64BitMode=x64compatible"},
     {}},
    {"gamex-6.5.2.exe", {"WizardStyle=modern", "Compression=lzma2"}, {}},
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.file; }

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, AreInTheScript) {
  const auto& c = GetParam();
  if (!fs::exists(Corpus() / c.file)) GTEST_SKIP() << "the corpus of real installers is absent: " << Corpus();
  const auto installer = inno::OpenRealInstaller((Corpus() / c.file).string());
  ASSERT_EQ(installer.status, inno::OpenStatus::kOk) << installer.problem;
  const std::string script = "\r\n" + inno::WriteScript(installer.info);
  for (const auto& line : c.lines) EXPECT_NE(script.find("\r\n" + line + "\r\n"), std::string::npos) << line;
  for (const auto& text : c.notFound) EXPECT_EQ(script.find(text), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Corpus, StoredValues, ::testing::ValuesIn(kStored), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  for (auto& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

// HKA is stored as a plain 1; the predefined keys have their top bit set.
TEST(StoredValues, SnowballWritesHka) {
  if (!fs::exists(Corpus() / "snowball-6.4.2-spanned.exe")) GTEST_SKIP() << "the corpus is absent";
  const auto installer = inno::OpenRealInstaller((Corpus() / "snowball-6.4.2-spanned.exe").string());
  ASSERT_EQ(installer.status, inno::OpenStatus::kOk);
  ASSERT_FALSE(installer.info.registry.empty());
  for (const auto& r : installer.info.registry) EXPECT_EQ(r.root, "HKA");
}

}  // namespace
