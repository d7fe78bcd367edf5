#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unpacker/output_lines.h"

using tavrix::NewLines;
using tavrix::ProgressMarks;
using Lines = std::vector<std::string>;

TEST(NewLines, HandsOutEachCompleteLineOnceAcrossChunks) {
  NewLines lines;
  std::string text = "first\r";
  EXPECT_EQ(lines.TakeComplete(text), Lines{});
  text += "\nsec";  // CR LF split between two chunks
  EXPECT_EQ(lines.TakeComplete(text), Lines{"first"});
  text += "ond\nthi";
  EXPECT_EQ(lines.TakeComplete(text), Lines{"second"});
  EXPECT_EQ(lines.TakeRest(text), Lines{"thi"});
  EXPECT_EQ(lines.TakeRest(text), Lines{});
}

TEST(NewLines, EmptyLinesAreKept) {
  NewLines lines;
  EXPECT_EQ(lines.TakeRest(std::string("a\n\n\nb")), (Lines{"a", "", "", "b"}));
}

TEST(ProgressMarks, MarkSplitAcrossChunksCountsOnce) {
  struct Case {
    std::vector<std::string> chunks;
    std::int64_t marks;
  };
  const Case cases[] = {
      {{"#1 a\n#2 b\n"}, 2},
      {{"#1 a\n#", "2 b\n"}, 2},           // split between "#" and the digit
      {{"#", "#", "3"}, 1},                // only the "#" right before the digit
      {{"# 1\n", "#x", "#"}, 0},           // no digit follows
      {{"#12 a", "#", "", "7"}, 2},        // an empty read changes nothing
      {{"a#", "1#", "2#", "3"}, 3},
  };
  for (const auto& c : cases) {
    ProgressMarks marks;
    std::int64_t total = 0;
    for (const auto& chunk : c.chunks) total += marks.Count(chunk);
    EXPECT_EQ(total, c.marks) << testing::PrintToString(c.chunks);
  }
}
