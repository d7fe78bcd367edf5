/*
 * Checks the log's output limits. LogFeed hands out the complete lines of a growing output until
 * its line budget is spent, then one note, then nothing. LogTail keeps the newest part of a
 * finished output, starting at a line start, behind a note that counts the bytes it dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unpacker/log_feed.h"

using tavrix::LogBudget;
using tavrix::LogFeed;
using tavrix::LogTail;
using Lines = std::vector<std::string>;

TEST(LogFeed, LinesUntilTheBudgetThenOneNoteThenNothing) {
  // A budget of 100 bytes and 3 lines: a, b and c use the three lines, so the fourth line handed
  // out is the note.
  LogFeed feed(LogBudget{100, 3});
  std::string output = "a\nb\n";
  EXPECT_EQ(feed.TakeComplete(output), (Lines{"a", "b"}));
  output += "c\nd\ne\n";
  const Lines lines = feed.TakeComplete(output);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "c");
  EXPECT_NE(lines[1].find("more output than the log keeps"), std::string::npos);
  EXPECT_TRUE(feed.Exhausted());
  output += "f\n";
  EXPECT_EQ(feed.TakeComplete(output), Lines{});
  EXPECT_EQ(feed.TakeRest(output), Lines{});
}

TEST(LogTail, KeepsTheLastPartFromALineStartWithANote) {
  struct Case {
    const char* name;
    std::string output;
    LogBudget budget;
    std::string tail;
  };
  // In "too many bytes" the output is 15 bytes and the budget is 7. The last 7 bytes start inside
  // bbbb, so the tail moves on to the start of cccc\n and counts the 10 bytes before it.
  const Case cases[] = {
      {"fits", "one\ntwo\n", {100, 10}, "one\ntwo\n"},
      {"too many lines", "1\n2\n3\n4\n", {100, 2}, "[4 bytes of earlier output are not shown]\n3\n4\n"},
      {"too many lines, last unfinished", "1\n2\n3\n4", {100, 2},
       "[4 bytes of earlier output are not shown]\n3\n4"},
      {"too many bytes", "aaaa\nbbbb\ncccc\n", {7, 10}, "[10 bytes of earlier output are not shown]\ncccc\n"},
      {"bare line breaks", std::string(1000, '\n'), {100, 3}, "[997 bytes of earlier output are not shown]\n\n\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogTail(c.output, c.budget), c.tail) << c.name;
}
