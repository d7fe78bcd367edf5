/*
 * Tests how the unpacker's listing is read. ParseListingLine splits one line into a byte count,
 * stamp, folder and name. IsBundledCandidate picks names that may themselves be installers.
 * FillFileList parses whole outputs, mostly recorded scenarios loaded through ReadListing, into a
 * FileList and a TypeIconIndex. It returns a ListingFill with counts of entries, odd lines, unsafe
 * names left out and the byte total, and says whether a candidate was seen and whether the
 * progress callback stopped it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "contents/file_list.h"
#include "contents/listing_parser.h"
#include "contents/type_icon_index.h"
#include "support/test_data.h"

using namespace tavrix;
using tavrix::test::ReadListing;

namespace {

// Holds the three outputs of one fill, so each test starts from an empty list and an empty icon
// index.
struct Listed {
  FileList list;
  TypeIconIndex icons;
  ListingFill fill;
};

void Fill(Listed& listed, const std::string& scenario) {
  listed.fill = FillFileList(ReadListing(scenario), listed.list, listed.icons);
}

}  // namespace

TEST(ParseListingLine, CutsSizeDateAndPath) {
  // Leading blanks and a trailing '\r' are tolerated. The folder keeps its final backslash, and
  // the name is whatever follows that backslash.
  auto line = ParseListingLine("   12345  2015.03.01 10:20  {app}\\readme.txt\r");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->bytes, 12345u);
  EXPECT_EQ(FormatFileStamp(line->stamp), "2015.03.01 10:20");
  EXPECT_EQ(line->folder, "{app}\\");
  EXPECT_EQ(line->name, "readme.txt");

  // A path with no backslash gets the root folder "\".
  line = ParseListingLine("531  2015.03.11 08:27  install_script.iss");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->folder, "\\");
  EXPECT_EQ(line->name, "install_script.iss");

  line = ParseListingLine("1  2015.03.11 08:27  {app}\\a  b\\two  blanks.txt");
  ASSERT_TRUE(line);  // only the first two field ends count
  EXPECT_EQ(line->folder, "{app}\\a  b\\");
  EXPECT_EQ(line->name, "two  blanks.txt");

  // 12884901888 is 3 * 2^32, beyond any 32-bit count.
  line = ParseListingLine("12884901888  2015.03.11 08:27  {app}\\disk.img");
  ASSERT_TRUE(line);  // past 4 GB, and wider than the size column
  EXPECT_EQ(line->bytes, 12884901888u);

  line = ParseListingLine("7  2015.03.11 08:27  {app}\\odd\\");
  ASSERT_TRUE(line);  // an empty name is a row too, never dropped
  EXPECT_EQ(line->folder, "{app}\\odd\\");
  EXPECT_EQ(line->name, "");
}

struct BundledCase {
  const char* name;
  bool candidate;
};

class BundledCandidateTest : public ::testing::TestWithParam<BundledCase> {};

TEST_P(BundledCandidateTest, ExecutablesAndFirstSlicesMayBeInstallers) {
  // The extension must be exactly .exe in any case, so "tool.exe.txt" and a bare "exe" fail.
  // "-0.bin" counts even with more text after it, and only slice 0 qualifies.
  EXPECT_EQ(IsBundledCandidate(GetParam().name), GetParam().candidate) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, BundledCandidateTest,
                         ::testing::Values(BundledCase{"setup-0.bin", true}, BundledCase{"Tool.EXE", true},
                                           BundledCase{"SETUP-0.BIN.bak", true}, BundledCase{"tool.exe.txt", false},
                                           BundledCase{"exe", false}, BundledCase{"setup-1.bin", false}));

TEST(FillFileList, ReadsAnOrdinaryListing) {
  Listed listed;
  Fill(listed, "normal");
  const FileList& list = listed.list;
  ASSERT_EQ(list.Count(), 7u);
  EXPECT_EQ(listed.fill.entries, 7u);
  EXPECT_EQ(listed.fill.oddLines, 0u);
  // The total is the sum of the seven row sizes, one of which is 0. bundledCandidates is true
  // because Tool.EXE and setup-0.bin qualify.
  EXPECT_EQ(listed.fill.totalBytes, 12345u + 2039808 + 531 + 700000 + 1536 + 10 + 0);
  EXPECT_TRUE(listed.fill.bundledCandidates);

  EXPECT_EQ(list.Caption(0), "{app}\\");  // in listing order
  EXPECT_EQ(list.Name(0), "readme.txt");
  EXPECT_EQ(list.DateText(0), "2015.03.01 10:20");
  EXPECT_EQ(list.ByteSizeText(0), "12345");
  EXPECT_EQ(list.Caption(2), "\\");
  EXPECT_EQ(list.Caption(4), "{app}\\bin\\data\\");
  EXPECT_EQ(list.ItemAt(3).Bundled(), BundledState::Candidate);  // Tool.EXE
  EXPECT_EQ(list.ItemAt(4).Bundled(), BundledState::Candidate);  // setup-0.bin
  EXPECT_EQ(list.ItemAt(5).Bundled(), BundledState::No);         // tool.exe.txt
  EXPECT_EQ(list.Name(6), "LICENSE");                             // no extension
  EXPECT_EQ(list.FolderCount(), 5u);
}

TEST(FillFileList, GivesOneIconNumberPerExtension) {
  Listed listed;
  Fill(listed, "normal");
  // Numbers go to extensions in order of first appearance, and the extension-less LICENSE gets the
  // empty key ":5". IndexFor ignores letter case, so "other.EXE" reuses 3.
  EXPECT_EQ(listed.icons.Lines(),
            (std::vector<std::string>{".txt:0", ".dll:1", ".iss:2", ".exe:3", ".bin:4", ":5"}));
  // Only the last extension counts, so tool.exe.txt shares the number of .txt.
  EXPECT_EQ(listed.list.ItemAt(5).icon, 0);  // tool.exe.txt shares .txt
  EXPECT_EQ(listed.icons.IndexFor("other.EXE"), 3);
}

TEST(FillFileList, KeepsEmbeddedFilesAsEntries) {
  Listed listed;
  Fill(listed, "embedded");
  ASSERT_EQ(listed.list.Count(), 6u);
  EXPECT_EQ(listed.list.Path(2), "embedded\\CompiledCode.bin");
  EXPECT_EQ(listed.list.Path(5), "embedded\\uninstall.exe");
  // An executable among the embedded files is still a bundled candidate.
  EXPECT_EQ(listed.list.ItemAt(5).Bundled(), BundledState::Candidate);
}

TEST(FillFileList, TakesOnlyWellFormedLinesFromOddOutput) {
  Listed listed;
  Fill(listed, "odd_lines");
  const FileList& list = listed.list;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Count(); ++i) names.emplace_back(list.Name(i));
  // A folder-only path is an entry with an empty name: dropping it would hide a file.
  EXPECT_EQ(names, (std::vector<std::string>{"max.bin", "", "tabbed.txt", "ok.txt", "last-without-newline.txt"}));
  // A size equal to the 64-bit maximum parses exactly, and further sizes added to it leave the
  // total at the maximum.
  EXPECT_EQ(list.Bytes(0), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(list.ByteSizeText(0), "18446744073709551615");
  EXPECT_EQ(list.DateText(2), "2016.02.29 23:59");
  EXPECT_EQ(listed.fill.totalBytes, std::numeric_limits<std::uint64_t>::max());  // saturated, not wrapped
  // Seven malformed lines are counted and skipped, and none of the listed names is a candidate.
  EXPECT_EQ(listed.fill.oddLines, 7u);
  EXPECT_FALSE(listed.fill.bundledCandidates);
}

// Entries the unpacker refused to list are counted, so the open can say they were left out.
struct UnsafeCase {
  const char* name;
  std::string output;
  std::size_t entries;
  std::size_t unsafeNames;
};

// gtest uses this overload to name a failing case by its name instead of dumping its bytes.
void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.name; }

class UnsafeNamesTest : public ::testing::TestWithParam<UnsafeCase> {};

TEST_P(UnsafeNamesTest, AreCountedApartFromTheEntries) {
  Listed listed;
  listed.fill = FillFileList(GetParam().output, listed.list, listed.icons);
  EXPECT_EQ(listed.fill.entries, GetParam().entries);
  EXPECT_EQ(listed.list.Count(), GetParam().entries);
  EXPECT_EQ(listed.fill.unsafeNames, GetParam().unsafeNames);
}

// Leading blanks, a tab and CRLF around the full warning still count. A different warning, an
// error quoting the phrase, and the bare phrase without ", not listed:" count nothing. None of
// these lines becomes an entry.
INSTANTIATE_TEST_SUITE_P(
    Outputs, UnsafeNamesTest,
    ::testing::Values(
        // "..", network, absolute and control-character names; a file named like the warning.
        UnsafeCase{"Recorded", ReadListing("unsafe_names"), 3, 4},
        UnsafeCase{"CrLfAndBlanks", " \tWarning: unsafe file name, not listed: {app}\\..\\x\r\n", 0, 1},
        UnsafeCase{"OtherWarnings",
                   "Warning: incorrect password\nError (EFCreateError) \"Cannot create file x: unsafe file name, "
                   "skipped\"\nWarning: unsafe file name\n",
                   0, 0},
        UnsafeCase{"NoneLeftOut", ReadListing("normal"), 7, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillFileList, StopKeepsTheEntriesReadSoFar) {
  Listed listed;
  std::size_t calls = 0;
  // The callback gets the current line and the total line count, which is 11 here. Returning false
  // stops the fill.
  listed.fill = FillFileList(ReadListing("normal"), listed.list, listed.icons,
                             [&](std::size_t line, std::size_t lines) {
                               ++calls;
                               EXPECT_EQ(lines, 11u);
                               return line < 4;  // stop after the second file line
                             });
  EXPECT_TRUE(listed.fill.stopped);
  // There are five calls, and the last is the first with a line of 4 or more. The two files read
  // before it stay in the list.
  EXPECT_EQ(calls, 5u);
  EXPECT_EQ(listed.list.Count(), 2u);
}

TEST(FillFileList, EmptyAndHeaderOnlyOutputsListNothing) {
  // The inputs are empty text, blank lines only, and the version and column header lines alone.
  for (const char* output : {"", "\n\n", "; Version detected: 5500\nSize        Time              Filename\n----\n"}) {
    Listed listed;
    listed.fill = FillFileList(output, listed.list, listed.icons);
    EXPECT_EQ(listed.list.Count(), 0u);
    EXPECT_EQ(listed.fill.totalBytes, 0u);
  }
}
