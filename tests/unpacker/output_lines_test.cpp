/*
 * Checks the helpers that split the unpacker's output. NewLines hands out each line of a growing
 * text once. ProgressMarks counts "#" plus digit at line starts. KeptOutput bounds what is kept
 * per line and in total. IsDataLine tells listing and extraction rows from messages. Chunked cases
 * feed one object piece by piece, as reads from a pipe would, so state carried between calls
 * decides the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unpacker/output_lines.h"

using tavrix::IsDataLine;
using tavrix::KeptOutput;
using tavrix::NewLines;
using tavrix::ProgressMarks;
using Lines = std::vector<std::string>;

TEST(NewLines, HandsOutEachCompleteLineOnceAcrossChunks) {
  NewLines lines;
  // A trailing CR is not handed out yet, since an LF may follow in the next chunk. Once it does,
  // the line comes out as "first" without the CR.
  std::string text = "first\r";
  EXPECT_EQ(lines.TakeComplete(text), Lines{});
  text += "\nsec";  // CR LF split between two chunks
  EXPECT_EQ(lines.TakeComplete(text), Lines{"first"});
  text += "ond\nthi";
  EXPECT_EQ(lines.TakeComplete(text), Lines{"second"});
  // TakeRest hands out the unfinished tail once; the second call finds nothing left.
  EXPECT_EQ(lines.TakeRest(text), Lines{"thi"});
  EXPECT_EQ(lines.TakeRest(text), Lines{});
}

TEST(NewLines, EmptyLinesAreKept) {
  NewLines lines;
  EXPECT_EQ(lines.TakeRest(std::string("a\n\n\nb")), (Lines{"a", "", "", "b"}));
}

TEST(ProgressMarks, MarksStartLinesAndCountOnceAcrossChunks) {
  struct Case {
    std::vector<std::string> chunks;
    std::int64_t marks;
  };
  // Each case sums Count over its chunks with one object, so a mark split across reads counts
  // once. A "#" counts only at a line start and only with a digit right after it, so "##3", "# 1"
  // and a "#" inside a name give nothing.
  const Case cases[] = {
      {{"#1 a\n#2 b\n"}, 2},
      {{"#1 a\n#", "2 b\n"}, 2},               // split between "#" and the digit
      {{"#1 a\n", "#", "", "2 b\n"}, 2},       // an empty read changes nothing
      {{"#", "#", "3"}, 0},                    // "##3" starts with no mark
      {{"# 1\n", "#x\n", "#"}, 0},            // no digit follows
      // Names are data: a "#" and a digit inside them are no marks.
      {{"#12 {app}\\file#1.txt\n#13 {app}\\#2\n"}, 2},
      {{"a#", "1#", "2#", "3"}, 0},
      {{"#7 {app}\\x#", "9\n#8 y\n"}, 2},
      {{"#4 a\r\n#5 b\r\n"}, 2},              // CR LF line ends
  };
  for (const auto& c : cases) {
    ProgressMarks marks;
    std::int64_t total = 0;
    for (const auto& chunk : c.chunks) total += marks.Count(chunk);
    EXPECT_EQ(total, c.marks) << testing::PrintToString(c.chunks);
  }
}

// Each of the 1000 calls without a break returns nothing. When the break comes, the whole
// 4000-byte line comes out in one piece.
TEST(NewLines, FindsLinesOfATextThatGrowsWithoutBreaks) {
  NewLines lines;
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text += "xxxx";
    EXPECT_EQ(lines.TakeComplete(text), Lines{});
  }
  text += "\nrest";
  EXPECT_EQ(lines.TakeComplete(text), Lines{std::string(4000, 'x')});
  EXPECT_EQ(lines.TakeRest(text), Lines{"rest"});
}

TEST(KeptOutput, LongLinesKeepTheirStartAndTheTotalIsBounded) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::string kept;
    bool overflowed;
  };
  // Lines of at most 4 bytes, 12 bytes in all.
  const Case cases[] = {
      {"short lines whole", {"ab\ncd", "\n"}, "ab\ncd\n", false},
      {"long line cut", {"abcdefg\nxy\n"}, "abcd\nxy\n", false},
      {"cut across chunks", {"abc", "def", "g\nh"}, "abcd\nh", false},
      {"flood without breaks", {"aaaaaaaa", "aaaaaaaa", "aaaaaaaa"}, "aaaa", false},
      {"total bound", {"1\n2\n3\n4\n5\n6\n", "7\n"}, "1\n2\n3\n4\n5\n6\n", true},
  };
  for (const Case& c : cases) {
    // Lines are cut to 4 bytes, with 12 bytes in all. In "total bound" six 2-byte lines fill the
    // 12 bytes, so "7\n" is dropped and Overflowed turns true. Cutting a long line or a flood
    // without breaks does not set it.
    KeptOutput kept(4, 12);
    for (const std::string& chunk : c.chunks) kept.Append(chunk);
    EXPECT_EQ(kept.Text(), c.kept) << c.name;
    EXPECT_EQ(kept.Overflowed(), c.overflowed) << c.name;
  }
}

// The data cases are a listing row (a size, two blanks, a date and a full time), a mark row and a
// slice read. A single blank or a short time fails, as do messages that share words with names.
TEST(IsDataLine, ListingRowsExtractionNamesAndSlicesAreData) {
  const std::pair<const char*, bool> cases[] = {
      {"     12345  2015.03.01 10:20  {app}\\Error (1).txt", true},
      {"0  2015.03.01 10:20  The source file is corrupted.txt", true},
      {"#14 {app}\\Error (x).txt", true},
      {"Reading slice /d/Error (1)/setup-1.bin", true},
      {"Error (EAccessViolation) 'x' at address 00401000", false},
      {"The source file is corrupted", false},
      {"Critical error: Could not find a necessary file: \"/d/setup-1.bin\"", false},
      {"# 1 not a mark", false},
      {"12345 2015.03.01 10:20  one blank only", false},
      {"12345  2015.03.01 10:2  short stamp", false},
      {"", false},
  };
  for (const auto& [line, data] : cases) EXPECT_EQ(IsDataLine(line), data) << line;
}
