/*
 * Tests FileList, the sortable row store behind the file view. The fixture adds the five kRows and
 * then installs a listener that records each change flag, so every test starts with an empty
 * notification log. The tests check sorting by column kind, stability on equal keys, per-column
 * direction, reformatting of sizes, row sub-values, held notifications, Clear, prefix search and
 * the text form of stamps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "contents/file_list.h"

using namespace tavrix;

namespace {

struct Row {
  const char* folder;
  const char* name;
  std::uint64_t bytes;
  const char* date;
};

// Rows chosen so that text order, byte order and date order all differ.
const std::vector<Row> kRows = {
    {"{app}\\", "b.txt", 1536, "2010.01.01 00:00"},
    {"{app}\\a\\", "C.dll", 9, "2009.12.31 23:59"},
    {"{app}\\B\\", "a.exe", 2000000000, "2015.03.01 10:20"},
    {"\\", "install_script.iss", 1000, "2009.01.01 00:00"},
    {"{tmp}\\", "A.bin", 10, "2010.01.01 00:01"},
};

class FileListTest : public ::testing::Test {
 protected:
  // The listener is set only after the rows are added, so nothing Add might report reaches
  // notified.
  void SetUp() override {
    for (const Row& row : kRows) {
      FileStamp stamp = 0;
      ASSERT_TRUE(ParseFileStamp(row.date, stamp));
      list.Add(row.folder, row.name, row.bytes, stamp, BundledState::No, 0);
    }
    list.SetListener([this](unsigned changes) { notified.push_back(changes); });
  }

  // Names are returned in the list's current display order, so the result of a sort shows up here
  // directly.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.Count(); ++i) names.emplace_back(list.Name(i));
    return names;
  }

  FileList list;
  std::vector<unsigned> notified;
};

using NameList = std::vector<std::string>;

}  // namespace

TEST_F(FileListTest, SortsEachColumnByItsOwnKind) {
  // The folder text decides first. "\" sorts before every "{" folder, and "{app}\" comes before
  // its longer subfolders "{app}\B\" and "{app}\a\".
  list.SortBy(ColumnPath, true);  // ordinal: '\' < '{', 'B' < 'a'
  EXPECT_EQ(Names(), (NameList{"install_script.iss", "b.txt", "a.exe", "C.dll", "A.bin"}));
  // Names compare case-sensitively, so capitals come first and "C.dll" precedes "a.exe".
  list.SortBy(ColumnName, true);
  EXPECT_EQ(Names(), (NameList{"A.bin", "C.dll", "a.exe", "b.txt", "install_script.iss"}));
  list.SortBy(ColumnDate, true);  // 2009.12.31 23:59 before 2010.01.01 00:00
  EXPECT_EQ(Names(), (NameList{"install_script.iss", "C.dll", "b.txt", "A.bin", "a.exe"}));
  // No two stamps are equal, so descending order is the exact reverse of ascending order.
  list.SortBy(ColumnDate, false);
  EXPECT_EQ(Names(), (NameList{"a.exe", "A.bin", "b.txt", "C.dll", "install_script.iss"}));
}

// Every row has 7 bytes and stamp 0, so path, size and date all tie inside a folder. Each folder
// must then keep Add order, not the name order set just before the sort.
TEST(FileListSort, EqualKeysKeepListingOrderInEitherDirection) {
  // Enough rows of one folder and one size that an unstable sort would scramble them.
  FileList list;
  std::vector<std::string> listed;
  for (int i = 0; i < 200; ++i) {
    listed.push_back("f" + std::to_string(i));
    list.Add(i % 2 ? "{app}\\" : "{tmp}\\", listed.back(), 7, 0, BundledState::No, 0);
  }
  for (int column : {ColumnPath, ColumnSize, ColumnDate}) {
    for (bool ascending : {true, false}) {
      list.SortBy(ColumnName, !ascending);  // a different order first
      list.SortBy(column, ascending);
      std::vector<std::string> inFolder[2];
      for (std::size_t row = 0; row < list.Count(); ++row)
        inFolder[list.Caption(row) == "{app}\\"].emplace_back(list.Name(row));
      for (int folder : {0, 1}) {
        std::vector<std::string> expected;
        for (int i = folder; i < 200; i += 2) expected.push_back(listed[i]);
        EXPECT_EQ(inFolder[folder], expected) << "column " << column << (ascending ? " up" : " down");
      }
    }
  }
}

class SizeSortTest : public FileListTest, public ::testing::WithParamInterface<SizeUnit> {};

TEST_P(SizeSortTest, SortsByBytesWhateverTheUnitShows) {
  list.SetUnit(GetParam());
  list.SortBy(ColumnSize, true);
  // The rows hold 9, 10, 1000, 1536 and 2000000000 bytes. The order must come from these counts
  // and not from shown text such as "1000 B" against "1.50 KB".
  EXPECT_EQ(Names(), (NameList{"C.dll", "A.bin", "install_script.iss", "b.txt", "a.exe"}));
  // After the sort, row 0 holds 9 bytes and row 1 holds 10, so the result is negative. Row 4, with
  // 2000000000 bytes, against row 0 is positive.
  EXPECT_LT(list.CompareItems(0, 1), 0);
  EXPECT_GT(list.CompareItems(4, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, SizeSortTest,
                         ::testing::Values(SizeUnit::Bytes, SizeUnit::KB, SizeUnit::MB, SizeUnit::Mixed));

TEST_F(FileListTest, CompareItemsIsNeutralUntilAColumnIsChosen) {
  // -1 means no column has been chosen yet. CompareItems then returns 0 for any pair, even for row
  // 99, which is past the end.
  EXPECT_EQ(list.SortColumn(), -1);
  EXPECT_EQ(list.CompareItems(0, 1), 0);
  EXPECT_EQ(list.CompareItems(0, 99), 0);
}

TEST_F(FileListTest, EachColumnRemembersItsOwnDirection) {
  // ClickColumn returns the new direction, with true meaning ascending. A second click on the same
  // column flips it.
  EXPECT_TRUE(list.ClickColumn(ColumnName));
  EXPECT_EQ(Names().front(), "A.bin");
  EXPECT_FALSE(list.ClickColumn(ColumnName));
  EXPECT_EQ(Names().front(), "install_script.iss");
  EXPECT_TRUE(list.ClickColumn(ColumnSize));  // a fresh column starts ascending
  // Clicking Size in between did not reset Name, which was last descending, so this third click
  // flips Name back to ascending.
  EXPECT_TRUE(list.ClickColumn(ColumnName));  // Name's third click: ascending again
  EXPECT_EQ(Names().front(), "A.bin");
  EXPECT_EQ(list.SortColumn(), ColumnName);
  EXPECT_TRUE(list.SortAscending());
}

TEST_F(FileListTest, SortingTellsTheViewOnceThatTheOrderChanged) {
  list.ClickColumn(ColumnDate);
  EXPECT_EQ(notified, (std::vector<unsigned>{FileList::Order}));
}

TEST_F(FileListTest, NewUnitReformatsEveryRowWithoutRelisting) {
  // Rows start in Mixed units. 1536 / 1024 = 1.5, which is shown with two decimals.
  EXPECT_EQ(list.SizeText(0), "1.50 KB");
  list.SetUnit(SizeUnit::Bytes);
  EXPECT_EQ(list.SizeText(0), "1536");
  EXPECT_EQ(list.SizeText(2), "2000000000");
  list.SetUnit(SizeUnit::KB);
  EXPECT_EQ(list.SizeText(0), "1.50");
  list.SetDecimalSeparator(',');
  EXPECT_EQ(list.SizeText(0), "1,50");
  EXPECT_EQ(list.Count(), kRows.size());
  // Each of the three changes (Bytes, KB and the separator) reports only Sizes.
  for (unsigned change : notified) EXPECT_EQ(change, FileList::Sizes);
  EXPECT_EQ(notified.size(), 3u);
}

TEST_F(FileListTest, RowsExposeTheSubValuesOfTheListing) {
  // Row 3 lies in the root folder "\", and Path does not put that folder in front of the name.
  EXPECT_EQ(list.Caption(3), "\\");
  EXPECT_EQ(list.Path(3), "install_script.iss");
  EXPECT_EQ(list.Path(1), "{app}\\a\\C.dll");
  // Sub-value columns 0 to 5 hold the name, size text, date, byte count, encryption state and
  // bundled state.
  EXPECT_EQ(list.SubValue(1, 0), "C.dll");
  EXPECT_EQ(list.SubValue(1, 1), "9 B");
  EXPECT_EQ(list.SubValue(1, 2), "2009.12.31 23:59");
  EXPECT_EQ(list.SubValue(1, 3), "9");
  EXPECT_EQ(list.SubValue(1, 4), "-");
  EXPECT_EQ(list.SubValue(1, 5), "no");

  FileListUpdate bracket(list);
  list.SetEncryption(1, EncryptionState::Testing);
  EXPECT_EQ(list.SubValue(1, 4), "pro");
  list.SetEncryption(1, EncryptionState::Encrypted);
  list.SetBundled(2, BundledState::Bundled);
  EXPECT_EQ(list.SubValue(1, 4), "encrypted");
  EXPECT_EQ(list.SubValue(2, 5), "bundled");
  EXPECT_TRUE(notified.empty());  // held until the bracket closes
}

TEST_F(FileListTest, ClearKeepsTheSortStateForTheNextListing) {
  list.ClickColumn(ColumnSize);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.FolderCount(), 0u);
  EXPECT_EQ(list.SortColumn(), ColumnSize);
  // Size was set ascending by the earlier click, so this click returns false, which means
  // descending.
  EXPECT_FALSE(list.ClickColumn(ColumnSize));  // the column's own direction survives too
}

struct FindCase {
  const char* text;
  std::size_t start;
  bool wrap;
  std::ptrdiff_t expected;
};

class FindRowTest : public FileListTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindRowTest, FindsTheFirstCaptionStartingWithTheText) {
  const FindCase& c = GetParam();
  EXPECT_EQ(list.FindRow(c.text, c.start, c.wrap), c.expected);
}

// Captions in row order: {app}\  {app}\a\  {app}\B\  \  {tmp}\ .
INSTANTIATE_TEST_SUITE_P(
    Cases, FindRowTest,
    ::testing::Values(FindCase{"{APP}\\b", 0, false, 2}, FindCase{"{app}", 1, false, 1},
                      FindCase{"{app}", 3, false, -1}, FindCase{"{app}", 3, true, 0},
                      FindCase{"{tmp}", 4, true, 4}, FindCase{"\\", 4, true, 3}, FindCase{"{sys}", 2, true, -1},
                      FindCase{"{app}", 99, true, 0}, FindCase{"{app}", 99, false, -1}));

// Only the exact form "YYYY.MM.DD HH:MM" parses. Parsed stamps compare in time order and format
// back to the same text.
TEST(FileStamp, RoundTripsAndOrdersChronologically) {
  FileStamp before = 0, after = 0;
  ASSERT_TRUE(ParseFileStamp("2009.12.31 23:59", before));
  ASSERT_TRUE(ParseFileStamp("2010.01.01 00:00", after));
  EXPECT_LT(before, after);
  EXPECT_EQ(FormatFileStamp(before), "2009.12.31 23:59");
  for (const char* bad : {"2009.12.31", "2009-12-31 23:59", "2009.12.31 23:5x", "2009.12.31  23:59", ""}) {
    EXPECT_FALSE(ParseFileStamp(bad, before)) << bad;
  }
}
