/*
 * Tests the extraction dialog's rules without any window: loading and saving its settings in an
 * IniImage, where private mode reads and writes no folder history, the list of recent
 * destinations, the Continue check done by ValidateContinue on a real temporary folder, the total
 * size each mode extracts, and which option rows, folder-name items and edit-menu items are
 * offered. ContinueTest swaps the host's freeSpace for a lambda that records the path it was asked
 * for and returns the fixture's free value, so each test sets the disk space. Each refusal case
 * returns an empty extraction folder and a message key.
 */
#include <gtest/gtest.h>

#include "extract/extract_options.h"
#include "extract/extract_validation.h"
#include "extract_fixture.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;
// The home folder ends in a separator and is the fallback destination and history entry.
const std::string kHome = "/home/user/";

TEST(ExtractSettings, StoredStateComesBackOutsidePrivateMode) {
  // ExtractMode=3 reads as App, and the ExtractCBList entries come back in key order.
  IniImage image = IniImage::Parse(
      "[Options]\nExtractMode=3\nExtractWithLang=1\nExtractAndRenameFiles=0\nExtractCBLastDir=/data/out/\n"
      "[ExtractCBList]\n0=/data/out/\n1=/tmp/x/\n");
  ExtractDialogSettings s = LoadExtractSettings(image, false, kHome);
  EXPECT_EQ(s.mode, ExtractMode::App);
  EXPECT_TRUE(s.withLanguage);
  EXPECT_FALSE(s.renameFiles);
  EXPECT_EQ(s.destination, "/data/out/");
  EXPECT_EQ(s.history, (Strings{"/data/out/", "/tmp/x/"}));

  // In private mode the stored destination and list are ignored: both fall back to the home folder
  // alone.
  ExtractDialogSettings secret = LoadExtractSettings(image, true, kHome);
  EXPECT_EQ(secret.destination, kHome);
  EXPECT_EQ(secret.history, Strings{kHome});  // nothing stored is read
}

TEST(ExtractSettings, DefaultsAreTheHomeFolderAndAllFiles) {
  // A stored mode of 7 matches no mode, so mode stays empty and the form keeps its own default.
  ExtractDialogSettings s = LoadExtractSettings(IniImage::Parse("[Options]\nExtractMode=7\n"), false, kHome);
  EXPECT_FALSE(s.mode.has_value());  // the form's default, all files
  EXPECT_EQ(s.destination, kHome);
  EXPECT_EQ(s.history, Strings{kHome});
}

TEST(ExtractSettings, PrivateModeSavesNoTrace) {
  IniImage image = IniImage::Parse("[ExtractCBList]\n0=/old/\n");
  // Private save clears the last folder and drops the history section, but the mode is still
  // written, Selected as "2".
  SaveExtractSettings(image, ExtractMode::Selected, true, true, "/secret/", {"/secret/", "/old/"}, true);
  EXPECT_EQ(image.Value("Options", "ExtractCBLastDir"), "");
  EXPECT_FALSE(image.HasSection("ExtractCBList"));
  EXPECT_EQ(image.Value("Options", "ExtractMode"), "2");

  // An empty mode leaves the stored "2" unchanged, while folder and history are written outside
  // private mode.
  SaveExtractSettings(image, std::nullopt, false, false, "/a/", {"/a/", "/b/"}, false);
  EXPECT_EQ(image.Value("Options", "ExtractMode"), "2");  // no mode checked: left as it was
  EXPECT_EQ(image.Value("Options", "ExtractCBLastDir"), "/a/");
  EXPECT_EQ(image.ListEntries("ExtractCBList"), (Strings{"/a/", "/b/"}));
}

TEST(DestinationHistory, NewOnTopKnownStaysOldestDropped) {
  Strings history;
  // Eight different folders fill the list, newest first.
  for (int i = 1; i <= 8; ++i) RememberDestination(history, "/d" + std::to_string(i) + "/");
  // A folder already in the list is not moved, so /d8/ stays on top.
  RememberDestination(history, "/d3/");
  EXPECT_EQ(history.front(), "/d8/");
  // A ninth new folder goes on top and the oldest, /d1/, is dropped, keeping the size at
  // kHistoryLimit.
  RememberDestination(history, "/d9/");
  EXPECT_EQ(history.size(), kHistoryLimit);
  EXPECT_EQ(history.front(), "/d9/");
  EXPECT_EQ(history.back(), "/d2/");  // /d1/, the oldest, is gone
  // Text made only of spaces is not remembered.
  RememberDestination(history, "   ");
  EXPECT_EQ(history.front(), "/d9/");
}

// Continue, on a real folder with a host whose free space is chosen by the test.
class ContinueTest : public ::testing::Test {
 protected:
  ContinueTest() {
    // The installer file must exist, or Continue refuses with Msg70.
    test::WriteFile(temp / "setup.exe", "MZ");
    host = DefaultContinueHost();
    host.freeSpace = [this](const std::string& path) {
      asked = path;
      return free;
    };
  }
  // "-none-" is passed as the none text, and total defaults to 10 bytes against 1000 free.
  ContinueResult Run(std::string destination, std::string name, std::int64_t total = 10) {
    ContinueRequest request{temp / "setup.exe", std::move(destination), std::move(name), "-none-", total};
    return ValidateContinue(request, texts, host);
  }

  test::TempFolder temp;
  LanguageTexts texts;
  ContinueHost host;
  std::optional<std::uint64_t> free = 1000;
  std::string asked;
};

TEST_F(ContinueTest, FolderNamesAndSeparators) {
  struct Case {
    std::string destination, name, folder;
  } cases[] = {
      {temp / "out", "", temp / "out/"},
      {temp / "out/", "-none-", temp / "out/"},
      {temp / "out", "/", temp / "out/"},
      {temp / "out", "//", temp / "out/"},
      {temp / "out", "/sub", temp / "out/sub/"},
      {temp / "out", "sub/deeper  ", temp / "out/sub/deeper/"},
  };
  for (const auto& c : cases) {
    ContinueResult r = Run(c.destination, c.name);
    EXPECT_EQ(r.extractionFolder, c.folder) << c.destination << " + " << c.name;
    EXPECT_FALSE(r.message);
    // The destination returned for the history always carries a trailing separator, whatever the
    // name.
    EXPECT_EQ(r.destination, temp / "out/");  // the history records the destination with its separator
    // The extraction folder is created by the check itself.
    EXPECT_TRUE(std::filesystem::is_directory(c.folder));
  }
}

TEST_F(ContinueTest, RefusalsKeepTheDialogOpen) {
  test::WriteFile(temp / "file", "x");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string destination;
    std::string key;
    MsgKind kind;
    std::string text;
  } cases[] = {
      {"InstallerGone", [&] { std::filesystem::remove(temp / "setup.exe"); }, temp / "out", "Msg70",
       MsgKind::Error, "The file \"" + temp / "setup.exe" + "\" does not exist, cannot continue."},
      {"NoDestination", [] {}, "", "Msg61", MsgKind::Information, "Please choose a folder."},
      {"CannotCreate", [] {}, temp / "file/sub", "Msg62", MsgKind::Error,
       "Cannot create the \"" + temp / "file/sub/" + "\" folder."},
      {"NoRoom", [&] { free = 9; }, temp / "out", "Msg63", MsgKind::Error,
       "Not enough free disk space: " + temp / "out/"},
      {"FreeSpaceUnreadable", [&] { free = std::nullopt; }, temp / "out", "Msg63", MsgKind::Error,
       "Not enough free disk space: " + temp / "out/"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round restores the installer and the free space before its own arrange step changes one
    // thing.
    test::WriteFile(temp / "setup.exe", "MZ");
    free = 1000;
    c.arrange();
    // NoRoom has 9 bytes free against the 10 needed, and unreadable free space is treated the same
    // as too little.
    ContinueResult r = Run(c.destination, "");
    EXPECT_TRUE(r.extractionFolder.empty());
    EXPECT_EQ(r.messageKey, c.key);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->kind, c.kind);
    EXPECT_EQ(r.message->text, c.text);
    // Every message names TForm4 as its owner.
    EXPECT_EQ(r.message->owner, "TForm4");
  }
}

TEST_F(ContinueTest, AFolderNameThatLeavesTheDestinationIsRefused) {
  // Names that resolve to the destination or above it, including "." and " .. " once trimmed, are
  // refused with Msg62 and create nothing beside out.
  for (const std::string name : {"..", "../x", "sub/../..", ".", " .. "}) {
    ContinueResult r = Run(temp / "out", name);
    EXPECT_TRUE(r.extractionFolder.empty()) << name;
    EXPECT_EQ(r.messageKey, "Msg62") << name;
    EXPECT_FALSE(std::filesystem::exists(temp / "x")) << name;
  }
  // "..." is an ordinary folder name and is accepted.
  EXPECT_EQ(Run(temp / "out", "...").extractionFolder, temp / "out/.../");
}

TEST_F(ContinueTest, FreeSpaceIsAskedForTheFolderAndAnEmptyExtractionFits) {
  free = 0;
  // With no free space an empty extraction still fits, while one byte does not; free space is
  // asked for the extraction folder with its separator.
  EXPECT_FALSE(Run(temp / "out", "", 0).extractionFolder.empty());
  EXPECT_EQ(asked, temp / "out/");
  EXPECT_TRUE(Run(temp / "out", "", 1).extractionFolder.empty());
}

TEST(FreeSpace, NearestExistingParentIsAsked) {
  test::TempFolder temp;
  ContinueHost host = DefaultContinueHost();
  // Free space is found for folders that do not exist yet, relative ones too, by asking the
  // nearest parent that does.
  EXPECT_TRUE(host.freeSpace(temp / "not/yet/there/").has_value());
  EXPECT_TRUE(host.freeSpace("relative/not/there/").has_value());
}

TEST(TotalSizeForMode, SumsTheRowsTheModeTakes) {
  FileList list;
  test::Fill(list, {{"{app}\\", "a", 1}, {"{APP}\\bin\\", "b", 20}, {"{tmp}\\", "c", 300},
                    {"\\", "install_script.iss", 4000}});
  // All sums 1+20+300+4000 = 4321; App takes the {app} rows in any case, 1+20 = 21; Selected takes
  // rows 3 and 0, 4000+1 = 4001, whatever their order.
  EXPECT_EQ(TotalSizeForMode(list, ExtractMode::All, {}), 4321);
  EXPECT_EQ(TotalSizeForMode(list, ExtractMode::App, {}), 21);
  EXPECT_EQ(TotalSizeForMode(list, ExtractMode::Selected, {3, 0}), 4001);
}

}  // namespace
}  // namespace tavrix

#include "extract/extract_dialog_rules.h"

namespace tavrix {
namespace {

TEST(DialogRules, SelectedModeNeedsASelectionAndTakesNoScriptOptions) {
  // Selected mode without a selection is shown as All.
  EXPECT_EQ(ModeOnDisplay(ExtractMode::Selected, false), ExtractMode::All);
  EXPECT_EQ(ModeOnDisplay(ExtractMode::Selected, true), ExtractMode::Selected);
  EXPECT_EQ(ModeOnDisplay(ExtractMode::App, false), ExtractMode::App);

  struct Case {
    ExtractMode mode;
    OptionRows current;
    bool languageIsNone, renameVisible;
    bool language, rename;
  } cases[] = {
      {ExtractMode::Selected, {true, false}, false, false, false, false},
      {ExtractMode::App, {false, false}, false, false, true, false},
      {ExtractMode::Selected, {false, true}, true, true, false, false},
      {ExtractMode::All, {false, false}, true, true, false, true},
      {ExtractMode::All, {false, false}, true, false, false, false},  // rows never offered stay off
  };
  for (const auto& c : cases) {
    OptionRows rows = OptionRowsForMode(c.mode, c.current, c.languageIsNone, c.renameVisible);
    EXPECT_EQ(rows.languageRow, c.language);
    EXPECT_EQ(rows.renameBox, c.rename);
  }
}

TEST(DialogRules, NoneItemOfTheFolderNames) {
  std::vector<std::string> list = {"My Program"};
  // No name means no none item; a name adds it once, however often it is offered.
  OfferNoSubfolder(list, "", "-none-");
  EXPECT_EQ(list.size(), 1u);
  OfferNoSubfolder(list, "My Program", "-none-");
  OfferNoSubfolder(list, "My Program", "-none-");
  EXPECT_EQ(list, (std::vector<std::string>{"My Program", "-none-"}));
  // A language switch renames the existing none item in place instead of adding another.
  RenameNoneItem(list, "-keine-");
  EXPECT_EQ(list.back(), "-keine-");
}

TEST(DialogRules, RenameCountsText) {
  // The three counts are joined with CRLF line ends.
  EXPECT_EQ(RenameCountsText({2, 1, 3}),
            "Files to rename: 2\r\nFiles to rename with check param: 1\r\nTotal files to rename: 3");
}

TEST(EditMenu, ItemsFollowTextSelectionClipboardAndMasking) {
  struct Case {
    const char* text;
    const char* selected;
    bool clipboard, masked;
    bool cut, copy, paste, erase, selectAll;
  };
  const Case cases[] = {
      {"", "", false, false, false, false, false, false, false},
      {"abc", "", true, false, false, false, true, false, true},
      {"abc", "b", false, false, true, true, false, true, true},
      {"abc", "abc", false, false, true, true, false, true, false},
      {"secret", "cre", true, true, false, false, true, true, true},
  };
  for (const Case& c : cases) {
    const EditMenuState s = EditMenuFor(c.text, c.selected, c.clipboard, c.masked);
    EXPECT_EQ((std::vector<bool>{s.cut, s.copy, s.paste, s.erase, s.selectAll}),
              (std::vector<bool>{c.cut, c.copy, c.paste, c.erase, c.selectAll}))
        << c.text << " / " << c.selected;
  }
}

}  // namespace
}  // namespace tavrix
