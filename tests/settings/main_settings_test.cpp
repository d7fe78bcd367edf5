/*
 * Checks how the main window's settings are loaded from the settings file and saved back to it. It
 * covers the defaults when nothing is stored, corrections of out-of-range or malformed values,
 * private mode, the recent-files list, column widths and code pages. Most tests write INI text
 * into a private temp folder through the fixture and load it with LoadMainSettings against a fake
 * host. Many then save with SaveMainSettings and reload the file as an IniImage to compare the
 * exact stored strings. The code-page test changes process-wide state and restores it at its end.
 */
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/folders.h"
#include "settings/main_settings.h"
#include "settings/setting_keys.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Each test gets its own temp folder, and host_ stands in for the desktop. Its first two numbers
// act as the screen size: the defaults centre a 775×490 window at 960−387 and 540−245. These are
// half of 1920 and 1080 minus half the window, with 775/2 truncated to 387.
class MainSettingsTest : public testing::Test {
 protected:
  // Every call overwrites the same t.dat, so a test that needs a second file must name its own
  // path.
  SettingsFile File(const std::string& text) {
    WriteFile(dir_ / "t.dat", text);
    return SettingsFile(dir_ / "t.dat");
  }
  MainSettings Load(const std::string& text) { return LoadMainSettings(File(text), host_); }

  TempFolder dir_;
  // The colours and fileExists are left empty here; the recent-files test sets fileExists itself
  // before loading.
  SettingsHost host_{1920, 1080, {}, {}};
};

TEST_F(MainSettingsTest, NoFileGivesTheDefaultsAndCloseWritesEveryCustomKey) {
  // The file is never created, so every value comes from the built-in defaults.
  SettingsFile file(dir_ / "none.dat");
  MainSettings s = LoadMainSettings(file, host_);
  EXPECT_EQ(s.MainWidth, 775);
  EXPECT_EQ(s.MainHeight, 490);
  EXPECT_EQ(s.MainLeft, 960 - 387);
  EXPECT_EQ(s.MainTop, 540 - 245);
  EXPECT_TRUE(s.ListViewGridlines);
  EXPECT_EQ(s.ListViewUnits, 0);
  EXPECT_EQ(s.MainWindowTitle, 3);
  EXPECT_EQ(s.LastOpenDir, platform::HomeFolder());
  EXPECT_EQ(s.custom.WineLauncher, "wine");

  // Saving the untouched defaults must still write each Custom key of the key table. An empty
  // default such as InnoUnpCustomName is written as an empty value, not left out.
  ASSERT_TRUE(SaveMainSettings(file, s, host_.colors));
  const IniImage saved = file.Load();
  for (const auto& info : SettingKeys()) {
    if (info.section != SettingSection::Custom) continue;
    EXPECT_TRUE(saved.Value("Custom", info.key)) << info.key;
  }
  // #E5E5E5 is the same text the colour test gets for white darkened by 10.
  EXPECT_EQ(saved.Value("Custom", "MainBundInstColor"), "#E5E5E5");
  EXPECT_EQ(saved.Value("Custom", "WineLauncher"), "wine");
  EXPECT_EQ(saved.Value("Custom", "InnoUnpCustomName"), "");
  EXPECT_EQ(saved.Value("Options", "ColumnsWidth"), "270,250,85,120");
}

// One load-time correction: line is placed under [Options], and field points at the int member to
// inspect, so one test body checks a different member for each case.
struct RangeCase {
  const char* line;
  int MainSettings::*field;
  int expected;
};
class OutOfRange : public MainSettingsTest, public testing::WithParamInterface<RangeCase> {};
TEST_P(OutOfRange, IsCorrectedAtLoad) {
  MainSettings s = Load(std::string("[Options]\n") + GetParam().line + "\n");
  EXPECT_EQ(s.*GetParam().field, GetParam().expected);
}
// MainWindowTitle=7 and ChildWindowsOnTop=3 fall back to 0. A zero buffer size takes its default
// 165000, while $100 is read as hexadecimal 256 and kept. Text that is no number, as
// MainWidth=wide, gives the default 775.
INSTANTIATE_TEST_SUITE_P(
    Keys, OutOfRange,
    testing::Values(RangeCase{"MainWindowTitle=7", &MainSettings::MainWindowTitle, 0},
                    RangeCase{"ChildWindowsOnTop=3", &MainSettings::ChildWindowsOnTop, 0},
                    RangeCase{"InnoDTCRBufferSize=0", &MainSettings::InnoDTCRBufferSize, 165000},
                    RangeCase{"InnoDTCRBufferSize=$100", &MainSettings::InnoDTCRBufferSize, 256},
                    RangeCase{"MainWidth=wide", &MainSettings::MainWidth, 775}));

// MainGaugeHeight=0 and 10 give panel heights 5 and 14, so GaugePanelHeight is derived and is not
// the stored number. The five-digit colour #12345 is refused, and the host's highlight colour is
// used instead.
TEST_F(MainSettingsTest, CustomValuesAndTheirCorrections) {
  MainSettings s = Load(
      "[Custom]\nForceISLoad=-1\nExtEditorsLimit=9\nMainGaugeHeight=0\n"
      "MainEncFilesColor=800080\nMainGaugeForeColor=#00FF00\nMainSelModeColor=#12345\n");
  EXPECT_EQ(s.custom.ForceISLoad, 0);
  EXPECT_EQ(s.custom.ExtEditorsLimit, 2);
  EXPECT_EQ(s.custom.GaugePanelHeight(), 5);
  EXPECT_EQ(s.custom.MainEncFilesColor, (Rgb{128, 0, 128}));
  EXPECT_EQ(s.custom.MainGaugeForeColor, (Rgb{0, 255, 0}));
  EXPECT_EQ(s.custom.MainSelModeColor, host_.colors.highlight);
  EXPECT_EQ(Load("[Custom]\nMainGaugeHeight=10\n").custom.GaugePanelHeight(), 14);
}

// Present but empty values take their defaults on the next save: VerifyTrust becomes 0 and
// WineLauncher becomes wine. InnoUnpCustomName stays empty because its default is empty. A present
// value that fails to parse is written back exactly as it was.
TEST_F(MainSettingsTest, CustomDefaultsFillOnlyMissingOrEmptyValues) {
  SettingsFile file = File(
      "[Custom]\nVerifyTrust=\nPrivateMode=1\nInnoUnpCustomName=\nWineLauncher=\nMainGaugeHeight=junk\n");
  MainSettings s = LoadMainSettings(file, host_);
  ASSERT_TRUE(SaveMainSettings(file, s, host_.colors));
  const IniImage saved = file.Load();
  EXPECT_EQ(saved.Value("Custom", "VerifyTrust"), "0");
  EXPECT_EQ(saved.Value("Custom", "PrivateMode"), "1");
  EXPECT_EQ(saved.Value("Custom", "InnoUnpCustomName"), "");
  EXPECT_EQ(saved.Value("Custom", "WineLauncher"), "wine");
  EXPECT_EQ(saved.Value("Custom", "MainGaugeHeight"), "junk");  // present values are the user's
}

// Simulates closing while maximised. The in-memory placement holds the maximised values, yet the
// file must keep the normal placement loaded earlier, so the window returns to 11,22 at 900×700.
TEST_F(MainSettingsTest, MaximisedCloseKeepsTheNormalPlacement) {
  SettingsFile file = File("[Options]\nMainLeft=11\nMainTop=22\nMainWidth=900\nMainHeight=700\n");
  MainSettings s = LoadMainSettings(file, host_);
  s.MainZoomed = true;
  s.MainLeft = s.MainTop = 0;
  s.MainWidth = 1920;
  ASSERT_TRUE(SaveMainSettings(file, s, host_.colors));
  MainSettings again = LoadMainSettings(file, host_);
  EXPECT_TRUE(again.MainZoomed);
  EXPECT_EQ(again.MainLeft, 11);
  EXPECT_EQ(again.MainTop, 22);
  EXPECT_EQ(again.MainWidth, 900);
  EXPECT_EQ(again.MainHeight, 700);
}

// With PrivateMode=1 the stored folder, search phrase and recent files are ignored at load. On
// save they are blanked, and the MRUList section stays present but holds no entries.
TEST_F(MainSettingsTest, PrivateModeLeavesNoTrace) {
  SettingsFile file = File(
      "[Custom]\nPrivateMode=1\n[Options]\nLastOpenDir=/secret\nMainSearchPhrase=crack\n"
      "[MRUList]\n0=/secret/setup.exe\n");
  MainSettings s = LoadMainSettings(file, host_);
  EXPECT_EQ(s.LastOpenDir, platform::HomeFolder());
  EXPECT_TRUE(s.MainSearchPhrase.empty());
  EXPECT_TRUE(s.RecentFiles.empty());
  s.LastOpenDir = "/elsewhere";
  s.MainSearchPhrase = "x";
  s.RecentFiles = {"/elsewhere/a.exe"};
  ASSERT_TRUE(SaveMainSettings(file, s, host_.colors));
  const IniImage saved = file.Load();
  EXPECT_EQ(saved.Value("Options", "LastOpenDir"), "");
  EXPECT_EQ(saved.Value("Options", "MainSearchPhrase"), "");
  EXPECT_TRUE(saved.HasSection("MRUList"));
  EXPECT_TRUE(saved.ListEntries("MRUList").empty());
}

// fileExists reports every path but /gone.exe as present. Without CleanMRUList the missing file
// keeps its place. With CleanMRUList only that entry is dropped, and the rest keep their order.
TEST_F(MainSettingsTest, RecentFilesKeepOrderAndCleanOnlyWhenAsked) {
  host_.fileExists = [](const std::string& path) { return path != "/gone.exe"; };
  const std::string mru = "[MRUList]\n0=/b.exe\n1=/gone.exe\n2=/a&b.exe\n";
  EXPECT_EQ(Load(mru).RecentFiles, (std::vector<std::string>{"/b.exe", "/gone.exe", "/a&b.exe"}));
  EXPECT_EQ(Load(mru + "[Custom]\nCleanMRUList=1\n").RecentFiles,
            (std::vector<std::string>{"/b.exe", "/a&b.exe"}));
}

// Unusual stored numbers (MainSearchRange 9, ListViewUnits -2) and the language text come back
// unchanged after a save. Column widths changed in memory are written as a comma list.
TEST_F(MainSettingsTest, SaveWritesOnlyValuesTheMenusCanShowAndKeepsTheLanguage) {
  SettingsFile file = File("[Options]\nMainSearchRange=9\nListViewUnits=-2\nCurrentLanguage=Deutsch|de\n");
  MainSettings s = LoadMainSettings(file, host_);
  s.ColumnWidths = {1, 2, 3, 4};
  ASSERT_TRUE(SaveMainSettings(file, s, host_.colors));
  const IniImage saved = file.Load();
  EXPECT_EQ(saved.Value("Options", "MainSearchRange"), "9");
  EXPECT_EQ(saved.Value("Options", "ListViewUnits"), "-2");
  EXPECT_EQ(saved.Value("Options", "CurrentLanguage"), "Deutsch|de");
  EXPECT_EQ(saved.Value("Options", "ColumnsWidth"), "1,2,3,4");
}

// Items are trimmed of blanks and matched by position to the four columns. A bad or empty item
// keeps that column's default, and a fifth item (99) is ignored. The largest int, a negative
// number and an overflowing number also fall back, while 300 is kept.
TEST(ColumnWidths, MalformedItemsKeepTheirDefaults) {
  EXPECT_EQ(ParseColumnWidths(" 10 , x,, 40,99"), (std::array<int, 4>{10, 250, 85, 40}));
  EXPECT_EQ(ParseColumnWidths(""), (std::array<int, 4>{270, 250, 85, 120}));
  EXPECT_EQ(ParseColumnWidths("2147483647,-1,99999999999,300"), (std::array<int, 4>{270, 250, 85, 300}));
}

// FindSettingKey must return this very entry. If a section and key pair appeared twice, the lookup
// would return the other entry and the addresses would differ. Entries with an empty key are
// skipped.
TEST(SettingKeys, TableHoldsEachKeyOnce) {
  for (const auto& info : SettingKeys()) {
    if (info.key.empty()) continue;
    EXPECT_EQ(FindSettingKey(info.section, info.key), &info) << info.key;
  }
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

// The code page settings become the system's OEM and ANSI code pages the runner, the list
// files and the custom-message conversion read; unknown sets keep the locale's (UTF-8 here).
TEST_F(MainSettingsTest, CodePageSettingsBecomeTheSystemCodePages) {
  struct Case {
    const char* custom;
    const char* oem;
    const char* ansi;
    bool known;
  } cases[] = {
      {"", "UTF-8", "UTF-8", true},
      {"UnpackerCodePage=866\nAnsiCodePage=1251\n", "CP866", "CP1251", true},
      {"UnpackerCodePage=CP437\nAnsiCodePage=65001\n", "CP437", "UTF-8", true},
      {"UnpackerCodePage=no-such-set\nAnsiCodePage= 1252 \n", "UTF-8", "CP1252", false},
  };
  // SystemCodePages returns assignable process-wide state that ApplyCodePages changes. It is saved
  // here and assigned back at the end, so later tests see the original pages.
  const platform::CodePages before = platform::SystemCodePages();
  for (const Case& c : cases) {
    // An unknown set does not keep the page from the previous case: after CP437 in the third case,
    // the fourth still expects UTF-8. In that case " 1252 " is trimmed and becomes CP1252.
    const MainSettings s = Load(std::string("[Custom]\n") + c.custom);
    EXPECT_EQ(ApplyCodePages(s.custom), c.known) << c.custom;
    EXPECT_EQ(platform::SystemCodePages().oem, c.oem) << c.custom;
    EXPECT_EQ(platform::SystemCodePages().ansi, c.ansi) << c.custom;
  }
  platform::SystemCodePages() = before;
}

}  // namespace
}  // namespace tavrix
