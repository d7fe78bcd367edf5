/*
 * Tests searching the contents list for a phrase. FindRowContaining looks for the phrase in the
 * folder, the name or both, starting at a given row. ListSearch::Find adds typing and find-next on
 * top of that, moves the SelectionModel to the match and returns a box colour, a row and a beep
 * flag. The fixture fills five rows, marks row 3 bundled and resets the selection over the full
 * list, and a last test filters the shown rows to one folder.
 */
#include <gtest/gtest.h>

#include "contents/list_search.h"

using namespace tavrix;

namespace {

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<const char*, const char*> rows[] = {
        {"{app}\\", "Main.exe"}, {"{app}\\dll\\", "readme.txt"}, {"{app}\\", "core.dll"},
        {"{tmp}\\", "setup.exe"}, {"{app}\\", "extra.DLL"}};
    // Rows: 0 {app}\Main.exe, 1 {app}\dll\readme.txt, 2 {app}\core.dll, 3 {tmp}\setup.exe, 4
    // {app}\extra.DLL.
    for (const auto& [folder, name] : rows) list.Add(folder, name, 10, 0, BundledState::No, -1);
    list.SetBundled(3, BundledState::Bundled);
    selection.Reset(list);
  }

  FileList list;
  SelectionModel selection;
  ListSearch search;
};

}  // namespace

// Matching ignores case unless asked. "#Bundled" finds the bundled row 3 in the name range, and an
// empty phrase finds nothing. Each search starts at row 0.
TEST_F(Search, RangesAndCase) {
  struct Case {
    const char* phrase;
    SearchRange range;
    bool caseSensitive;
    std::optional<std::size_t> row;
  } cases[] = {
      {"dll", SearchRange::PathName, false, 1},  // the folder counts
      {"dll", SearchRange::Name, false, 2},
      {"dll", SearchRange::Path, false, 1},
      {"DLL", SearchRange::Name, true, 4},
      {"main", SearchRange::Name, true, std::nullopt},
      {"\\main", SearchRange::PathName, false, 0},  // across folder and name
      {"\\main", SearchRange::Name, false, std::nullopt},
      {"#Bundled", SearchRange::Name, true, 3},
      {"", SearchRange::Name, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindRowContaining(list, c.phrase, c.range, c.caseSensitive, 0), c.row) << c.phrase;
  }
}

TEST_F(Search, TypingSelectsTheFirstMatchAndColoursTheBox) {
  const ListSearchOptions byName{false, false, SearchRange::Name};
  // The fifth argument asks for a find-next and the sixth says the window is busy. Typing selects
  // only the first match, here row 2. A miss clears the selection, and an empty phrase gives the
  // Normal colour.
  ListSearchResult result = search.Find(list, selection, "dll", byName, false, false);
  EXPECT_EQ(result.colour, SearchBoxColour::Found);
  EXPECT_EQ(result.row, 2u);
  EXPECT_EQ(selection.Ranges(), (std::vector<RowRange>{{2, 3}}));
  result = search.Find(list, selection, "dllx", byName, false, false);
  EXPECT_EQ(result.colour, SearchBoxColour::NotFound);
  EXPECT_EQ(selection.Count(), 0u);
  EXPECT_FALSE(result.beep);  // typing never beeps
  EXPECT_EQ(search.Find(list, selection, "", byName, false, false).colour, SearchBoxColour::Normal);
  // Busy: the box keeps its colour and the selection stays.
  selection.Toggle(0);
  EXPECT_EQ(search.Find(list, selection, "dll", byName, true, true).colour, std::nullopt);
  EXPECT_EQ(selection.Count(), 1u);
}

// Find-next continues after the last hit: .exe rows are 0 and 3, then the end beeps with no row.
// Without wrap the next call still finds nothing, and with wrap it returns to row 0. Reset makes
// the second pass start fresh.
TEST_F(Search, FindNextBeepsAtTheEndAndWrapsWhenAsked) {
  for (bool wrap : {false, true}) {
    const ListSearchOptions options{false, wrap, SearchRange::Name};
    search.Reset();
    EXPECT_EQ(search.Find(list, selection, ".exe", options, true, false).row, 0u);
    EXPECT_EQ(search.Find(list, selection, ".exe", options, true, false).row, 3u);
    const ListSearchResult end = search.Find(list, selection, ".exe", options, true, false);
    EXPECT_TRUE(end.beep);
    EXPECT_EQ(end.row, std::nullopt);
    const ListSearchResult again = search.Find(list, selection, ".exe", options, true, false);
    EXPECT_EQ(again.row, wrap ? std::optional<std::size_t>(0) : std::nullopt) << wrap;
  }
}

TEST_F(Search, StartFollowsTheSelectionAndTheWrapBox) {
  const ListSearchOptions options{false, false, SearchRange::Name};
  // FollowSelection makes the next find-next start after selected row 2, so it lands on row 3.
  selection.SelectOnly(2);
  search.FollowSelection(selection);
  EXPECT_EQ(search.Find(list, selection, ".exe", options, true, false).row, 3u);
  selection.Clear();
  // With nothing selected and wrap switched off, the next find-next beeps rather than restarting
  // at the top. Switching wrap on lets it reach row 0.
  search.WrapSwitched(false, list, selection);
  EXPECT_TRUE(search.Find(list, selection, ".exe", options, true, false).beep);
  search.WrapSwitched(true, list, selection);
  EXPECT_EQ(search.Find(list, selection, ".exe", options, true, false).row, 0u);
}

// Filtered to {app}\ (rows 0, 2, 4), the search skips the other rows and counts shown rows.
TEST_F(Search, FindsAmongTheRowsShown) {
  // One flag per folder, set only for row 0's folder {app}\. The shown rows are list rows 0, 2 and
  // 4, and the results count shown rows.
  std::vector<char> app(list.FolderCount(), 0);
  app[list.ItemAt(0).folder] = 1;
  selection.Reset(list, ShownRows::OfFolders(list, app));
  ListSearchOptions options;
  EXPECT_EQ(search.Find(list, selection, "dll", options, false, false).row, 1u);  // core.dll, not dll\readme.txt
  EXPECT_EQ(search.Find(list, selection, "dll", options, true, false).row, 2u);   // extra.DLL
  EXPECT_EQ(search.Find(list, selection, "setup", options, false, false).row, std::nullopt);
  EXPECT_EQ(search.Find(list, selection, "#bundled", options, false, false).row, std::nullopt);
}
