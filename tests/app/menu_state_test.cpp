/*
 * Tests the pure rules that turn a MenuState snapshot into menu enables, context-menu items and
 * shortcut permissions.
 */
#include <gtest/gtest.h>

#include "app/menu_state.h"

using namespace tavrix;

namespace {

// A loaded file with a non-empty recent list and the Extract button enabled; only the row counts
// vary.
MenuState Loaded(int rows, int selected) {
  MenuState s;
  s.loaded = true;
  s.recentHasItems = true;
  s.extractButtonEnabled = true;
  s.rowCount = rows;
  s.selectedRows = selected;
  return s;
}

// While busy, only commands that open nothing new stay on: Properties, Exit, Shell integration and
// the script view.
TEST(MenuStateTest, BusyDisablesOpeningButNeverExit) {
  MenuState s = Loaded(10, 1);
  s.busy = true;
  const FileMenuRules file = FileMenu(s);
  EXPECT_FALSE(file.open);
  EXPECT_FALSE(file.researcher);
  EXPECT_FALSE(file.recentFiles);
  EXPECT_TRUE(file.properties);
  EXPECT_TRUE(file.exit);
  const OptionsMenuRules options = OptionsMenu(s);
  EXPECT_FALSE(options.general || options.listDisplay || options.externalEditors || options.language);
  EXPECT_TRUE(options.shellIntegration);
  EXPECT_FALSE(ViewMenu(s).setupInfo);
  EXPECT_TRUE(ViewMenu(s).script);
}

// A default MenuState stands for no file loaded and an empty recent list.
TEST(MenuStateTest, EmptyRecentListStaysDisabled) {
  MenuState s;
  EXPECT_TRUE(FileMenu(s).open);
  EXPECT_FALSE(FileMenu(s).recentFiles);
  EXPECT_FALSE(FileMenu(s).properties);
}

struct TryToOpenCase {
  int selected;
  const char* name;
  const char* bundled;
  const char* captionKey;  // empty: hidden
};

class TryToOpenTest : public ::testing::TestWithParam<TryToOpenCase> {};

TEST_P(TryToOpenTest, ShownForOneInstallerLikeRow) {
  MenuState s = Loaded(5, GetParam().selected);
  s.selectedName = GetParam().name;
  s.selectedBundled = GetParam().bundled;
  const ContextMenuRules rules = ContextMenu(s);
  // An empty caption key in a case means the item must be hidden.
  EXPECT_EQ(rules.tryToOpenVisible, *GetParam().captionKey != '\0') << GetParam().name;
  EXPECT_EQ(rules.tryToOpenCaptionKey, GetParam().captionKey) << GetParam().name;
}

// The item shows only when exactly one row is selected: a setup-like name in the "-" group gets
// MainPm7 and a bundled row gets MainPm8, while a text file, a row marked "no" or any two-row
// selection hides it.
INSTANTIATE_TEST_SUITE_P(
    Rows, TryToOpenTest,
    ::testing::Values(TryToOpenCase{1, "Setup.EXE", "-", "MainPm7"},
                      TryToOpenCase{1, "data-0.bin", "-", "MainPm7"},
                      TryToOpenCase{1, "readme.txt", "-", ""},
                      TryToOpenCase{1, "tool.exe", "no", ""},
                      TryToOpenCase{1, "inner.exe", "bundled", "MainPm8"},
                      TryToOpenCase{2, "inner.exe", "bundled", ""},
                      TryToOpenCase{2, "Setup.exe", "-", ""}));

TEST(MenuStateTest, ContextMenuFollowsSelectionAndBusy) {
  MenuState s = Loaded(5, 0);
  ContextMenuRules rules = ContextMenu(s);
  // With no row selected, Extract is off while the selection commands stay on; two selected rows
  // turn on Extract and the single-file commands.
  EXPECT_FALSE(rules.extract);
  EXPECT_TRUE(rules.selectionCommands);
  EXPECT_FALSE(rules.singleFileCommands);

  s.selectedRows = 2;
  rules = ContextMenu(s);
  EXPECT_TRUE(rules.extract);
  EXPECT_TRUE(rules.singleFileCommands);

  // Extract in the context menu also follows the Extract button.
  s.extractButtonEnabled = false;
  EXPECT_FALSE(ContextMenu(s).extract);

  s.busy = true;
  rules = ContextMenu(s);
  EXPECT_FALSE(rules.selectionCommands || rules.singleFileCommands || rules.extract);
}

TEST(MenuStateTest, SearchBoxFocusBlocksEveryShortcutButTheSearchBar) {
  const MenuState s = Loaded(5, 1);
  EXPECT_TRUE(ShortcutAllowed(Shortcut::Open, s, false));
  // Focus in the search box is the third argument.
  EXPECT_FALSE(ShortcutAllowed(Shortcut::Open, s, true));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::SelectAll, s, true));
  EXPECT_TRUE(ShortcutAllowed(Shortcut::SearchBar, s, true));
}

// Nothing loaded allows Open but not Extract or Log. Once loaded, Extract works with no selection,
// NextSelected needs one, and NextBundled needs both mayHoldBundled and bundledFound. Being busy
// blocks Extract and Open but leaves Log and the search bar.
TEST(MenuStateTest, ShortcutConditions) {
  MenuState s;
  EXPECT_TRUE(ShortcutAllowed(Shortcut::Open, s, false));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::Extract, s, false));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::Log, s, false));
  s = Loaded(5, 0);
  EXPECT_TRUE(ShortcutAllowed(Shortcut::Extract, s, false));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::NextSelected, s, false));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::NextBundled, s, false));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::ViewInternal, s, false, false));
  s.mayHoldBundled = true;
  s.bundledFound = true;
  EXPECT_TRUE(ShortcutAllowed(Shortcut::NextBundled, s, false));
  s.busy = true;
  EXPECT_FALSE(ShortcutAllowed(Shortcut::Extract, s, false));
  EXPECT_FALSE(ShortcutAllowed(Shortcut::Open, s, false));
  EXPECT_TRUE(ShortcutAllowed(Shortcut::Log, s, false));
  EXPECT_TRUE(ShortcutAllowed(Shortcut::SearchBar, s, false));
}

}  // namespace
