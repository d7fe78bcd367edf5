/*
 * Tests SelectionModel. It keeps the chosen rows of a FileList as sorted half-open ranges, with
 * their count and byte total. It also handles clicks, all, none, invert, selection by folder, type
 * and bundled state, and direct range assignment. Reset binds it to a list, optionally to a
 * ShownRows subset, in which case ranges and indices count shown rows. Each row's bytes double the
 * previous one, from 1 to 64, and icons come from TypeIconIndex by name.
 */
#include <gtest/gtest.h>

#include "contents/selection_model.h"
#include "contents/type_icon_index.h"

using namespace tavrix;

namespace {

// Rows of sizes 1, 2, 4, 8 ... so that every byte total names its rows.
class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<const char*, const char*> rows[] = {
        {"{app}\\", "a.DLL"}, {"{app}\\sub\\", "b.dll"}, {"{tmp}\\", "c.txt"}, {"{app}\\", "README"},
        {"\\", "install_script.iss"}, {"{app}\\sub\\", "d.exe"}, {"{sys}\\{app}\\", "e.dll"}};
    std::uint64_t bytes = 1;
    for (const auto& [folder, name] : rows) {
      // Rows 0 to 6 weigh 1, 2, 4, 8, 16, 32 and 64 bytes.
      list.Add(folder, name, bytes, 0, BundledState::No, icons.IndexFor(name));
      bytes *= 2;
    }
    selection.Reset(list);
  }

  FileList list;
  TypeIconIndex icons;
  SelectionModel selection;
};

}  // namespace

TEST_F(Selection, AllNoneAndInvertKeepCountAndBytes) {
  selection.SelectAll();
  EXPECT_EQ(selection.Count(), 7u);
  EXPECT_EQ(selection.Bytes(), 127u);
  selection.Clear();
  EXPECT_EQ(selection.Count(), 0u);
  EXPECT_EQ(selection.Bytes(), 0u);
  // Rows 1, 2 and 5 are selected. Inverting gives rows 0, 3, 4 and 6 as three ranges, and
  // inverting again restores 2 + 4 + 32.
  selection.Toggle(1);
  selection.Toggle(2);
  selection.Toggle(5);
  selection.Invert();
  EXPECT_EQ(selection.Ranges(), (std::vector<RowRange>{{0, 1}, {3, 5}, {6, 7}}));
  EXPECT_EQ(selection.Count(), 4u);
  EXPECT_EQ(selection.Bytes(), 1u + 8 + 16 + 64);
  selection.Invert();
  EXPECT_EQ(selection.Bytes(), 2u + 4 + 32);
}

// Click takes row, ctrl, shift and selection mode. Without the mode a plain click selects only its
// row, while in it clicks toggle rows, so clicking 1 again drops it. Shift spans from the last
// clicked row to this one inclusive, in either direction: 5 then shift-2 gives rows 2 to 5. Ctrl
// toggles one row and keeps the rest.
TEST_F(Selection, ClicksWithAndWithoutSelectionMode) {
  struct Click {
    std::size_t row;
    bool ctrl, shift;
  };
  struct Case {
    bool mode;
    std::vector<Click> clicks;
    std::vector<RowRange> expected;
  } cases[] = {
      {false, {{1, false, false}, {3, false, false}}, {{3, 4}}},
      {true, {{1, false, false}, {3, false, false}, {5, false, false}}, {{1, 2}, {3, 4}, {5, 6}}},
      {true, {{1, false, false}, {3, false, false}, {1, false, false}}, {{3, 4}}},
      {true, {{1, false, false}, {4, false, true}}, {{1, 5}}},
      {false, {{5, false, false}, {2, false, true}}, {{2, 6}}},
      {false, {{0, false, false}, {2, true, false}, {3, true, false}, {2, true, false}}, {{0, 1}, {3, 4}}},
  };
  for (const Case& c : cases) {
    selection.Clear();
    for (const Click& click : c.clicks) selection.Click(click.row, click.ctrl, click.shift, c.mode);
    EXPECT_EQ(selection.Ranges(), c.expected);
    std::uint64_t bytes = 0;
    // The expected bytes are the sum of 1 << row over the expected rows.
    for (const RowRange& range : c.expected) {
      for (std::size_t row = range.begin; row < range.end; ++row) bytes += std::uint64_t{1} << row;
    }
    EXPECT_EQ(selection.Bytes(), bytes);
  }
}

TEST_F(Selection, ByFolderMatchesAnywhereInTheCaption) {
  struct Case {
    const char* folder;
    std::uint64_t bytes;
  } cases[] = {
      {"{app}\\", 1 + 2 + 8 + 32 + 64},  // subfolders and {sys}\{app}\ too
      {"{app}\\sub\\", 2 + 32},
      {"{tmp}\\", 4},
      {"{nothing}\\", 0},
  };
  // Row 4 is toggled on before every case, yet it never shows in the bytes, so SelectFolder
  // replaces the selection. A folder matches wherever the caption contains it, and no match leaves
  // nothing selected.
  for (const Case& c : cases) {
    selection.Toggle(4);
    selection.SelectFolder(list, c.folder);
    EXPECT_EQ(selection.Bytes(), c.bytes) << c.folder;
  }
}

// An empty extension matches README, which has none, and a.DLL matches ".dll".
TEST_F(Selection, ByTypeComparesTheLowerCasedExtension) {
  struct Case {
    const char* extension;
    std::uint64_t bytes;
  } cases[] = {{".dll", 1 + 2 + 64}, {".DLL", 1 + 2 + 64}, {"", 8}, {".iss", 16}, {".zip", 0}};
  for (const Case& c : cases) {
    selection.SelectType(list, c.extension);
    EXPECT_EQ(selection.Bytes(), c.bytes) << c.extension;
  }
}

// With nothing selected the search starts at the top. Each hit becomes the only selected row. Past
// the last bundled row the result is empty and the selection is cleared, so the next call starts
// from the top again.
TEST_F(Selection, NextBundledStartsAfterTheFirstSelectedRow) {
  list.SetBundled(1, BundledState::Bundled);
  list.SetBundled(5, BundledState::Bundled);
  EXPECT_EQ(selection.SelectNextBundled(list), 1u);
  EXPECT_EQ(selection.SelectNextBundled(list), 5u);
  EXPECT_EQ(selection.Bytes(), 32u);
  EXPECT_EQ(selection.SelectNextBundled(list), std::nullopt);
  EXPECT_EQ(selection.Count(), 0u);
  EXPECT_EQ(selection.SelectNextBundled(list), 1u);  // from the top again
}

TEST_F(Selection, PanelsAndPaging) {
  selection.Toggle(2);
  selection.Toggle(5);
  // NextAfter gives the next selected row strictly after the given one. The panel's 36 B is rows 2
  // and 5, 4 + 32.
  EXPECT_EQ(selection.NextAfter(0), 2u);
  EXPECT_EQ(selection.NextAfter(2), 5u);
  EXPECT_EQ(selection.NextAfter(5), std::nullopt);
  const SelectionPanelTexts panels = SelectionPanels(selection, "Selected:", "Size:");
  EXPECT_EQ(panels.count, "Selected: 2");
  EXPECT_EQ(panels.bytes, "Size: 36 B");
  selection.Reset(list);  // a refill or a sort drops the selection
  EXPECT_EQ(selection.Count(), 0u);
}

// Assign sorts the ranges, merges overlapping and touching ones, drops empty ones and clips to the
// seven rows, so {6, 9} becomes {6, 7} and {9, 12} vanishes.
TEST_F(Selection, AssignedRangesFromTheViewAreMergedAndCounted) {
  struct Case {
    std::vector<RowRange> given;
    std::vector<RowRange> kept;
    std::uint64_t bytes;
  } cases[] = {
      {{}, {}, 0},
      {{{5, 6}, {0, 2}}, {{0, 2}, {5, 6}}, 1 + 2 + 32},         // any order
      {{{0, 3}, {2, 5}, {5, 6}}, {{0, 6}}, 63},                  // overlapping and touching
      {{{4, 4}, {6, 9}, {9, 12}}, {{6, 7}}, 64},                 // empty, past the end
  };
  for (const Case& c : cases) {
    selection.Assign(c.given);
    EXPECT_EQ(selection.Ranges(), c.kept);
    EXPECT_EQ(selection.Bytes(), c.bytes);
    // The same selection added range by range, as the window's mirror once was built.
    SelectionModel byRanges;
    byRanges.Reset(list);
    // AddRange takes an inclusive last row, hence end - 1. Empty ranges are skipped before the
    // call.
    for (const RowRange& range : c.given)
      if (range.begin < range.end) byRanges.AddRange(range.begin, range.end - 1);
    EXPECT_EQ(byRanges.Ranges(), selection.Ranges());
    EXPECT_EQ(byRanges.Count(), selection.Count());
    // Rows up to Count() inclusive are checked, so NextAfter is compared past the last row too.
    for (std::size_t row = 0; row <= list.Count(); ++row) EXPECT_EQ(byRanges.NextAfter(row), selection.NextAfter(row));
  }
}

// With the list filtered to one folder, every command selects among the rows shown, counts
// their bytes, and names the entries by their list rows.
TEST_F(Selection, CommandsWorkOnTheRowsShown) {
  std::vector<char> app(list.FolderCount(), 0);
  app[list.ItemAt(0).folder] = 1;  // {app}\ without its subfolders: rows 0 and 3
  // Shown index 0 is list row 0 and shown index 1 is list row 3.
  selection.Reset(list, ShownRows::OfFolders(list, app));
  ASSERT_EQ(selection.RowCount(), 2u);
  selection.SelectAll();
  EXPECT_EQ(selection.Count(), 2u);
  EXPECT_EQ(selection.Bytes(), 1u + 8);
  EXPECT_EQ(selection.ListRow(1), 3u);
  // After SelectAll, toggling shown row 0 leaves shown row 1, and inverting leaves only shown row
  // 0, worth 1 byte.
  selection.Toggle(0);
  selection.Invert();
  EXPECT_EQ(selection.Ranges(), (std::vector<RowRange>{{0, 1}}));
  EXPECT_EQ(selection.Bytes(), 1u);
  selection.SelectType(list, ".dll");
  EXPECT_EQ(selection.Ranges(), (std::vector<RowRange>{{0, 1}}));  // b.dll and e.dll are hidden
  selection.SelectFolder(list, "{app}\\");
  EXPECT_EQ(selection.Count(), 2u);
  list.SetBundled(5, BundledState::Bundled);  // hidden
  list.SetBundled(3, BundledState::Bundled);
  // The bundled row 5 is hidden, so the first hit is shown index 1, list row 3, and then nothing
  // is left.
  EXPECT_EQ(selection.SelectNextBundled(list), 1u);
  EXPECT_EQ(selection.SelectNextBundled(list), std::nullopt);
}
