/*
 * Checks viewer helpers that work on plain values: finding and copying the string literals of a
 * text, counting search matches, keeping the search history, and choosing a font face and size.
 * Each is a free function fed literal data, so each case states its expected result directly.
 */
#include <gtest/gtest.h>

#include "viewer/font_choice.h"
#include "viewer/string_literals.h"
#include "viewer/text_search.h"

namespace tavrix {
namespace {

TEST(StringLiterals, FirstLiteralOfEachLineBetweenBracketQuotes) {
  // Only the first ['...'] pair of a line counts. A line where "]" comes before "[", or where one
  // quote would serve both ends, yields no row. Lines count from 0, the prepended line shifts the
  // rest by one, and CR LF ends one line, not two.
  const std::string text =
      "push ['abc'] ['def']\n"  // only the first literal
      "nothing here\r\n"
      "x [''] y\n"              // the empty literal
      "']  ['backwards\n"       // closing before opening
      "[']\n"                   // the quotes overlap
      "['it''s']\r";
  const auto rows = FindStringLiterals("['first']\n" + text);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].line, 0);
  EXPECT_EQ(rows[0].literal, "'first'");
  EXPECT_EQ(rows[1].line, 1);
  EXPECT_EQ(rows[1].literal, "'abc'");
  EXPECT_EQ(rows[2].line, 3);
  EXPECT_EQ(rows[2].literal, "''");
  EXPECT_EQ(rows[3].line, 6);
  EXPECT_EQ(rows[3].literal, "'it''s'");

  // The empty literal has nothing to copy. CopyAllText leaves it out, strips the outer quotes of
  // the others, keeps doubled quotes as they are and ends each value with CR LF.
  EXPECT_FALSE(CanCopyLiteral(rows[2]));
  EXPECT_EQ(LiteralValue(rows[1]), "abc");
  EXPECT_EQ(CopyAllText(rows), "first\r\nabc\r\nit''s\r\n");
}

TEST(StringLiterals, SortsLinesAsNumbersAndStringsAsBytes) {
  // Line sorts as numbers, so 9, 10, 100. String compares bytes, so "'B'" comes before "'a'", and
  // descending order puts "'b'" first.
  std::vector<StringRow> rows{{10, "'a'"}, {9, "'B'"}, {100, "'b'"}};
  SortStringRows(rows, StringColumn::Line, true);
  EXPECT_EQ(rows[0].line, 9);
  EXPECT_EQ(rows[1].line, 10);
  SortStringRows(rows, StringColumn::String, true);
  EXPECT_EQ(rows[0].literal, "'B'");
  EXPECT_EQ(rows[1].literal, "'a'");
  SortStringRows(rows, StringColumn::String, false);
  EXPECT_EQ(rows[0].literal, "'b'");
}

TEST(CountMatches, CaseAndWholeWordOptions) {
  // Ignoring case, "abc" occurs 7 times: abc, ABC, xabc, abc_, twice in abcabc, and the last abc.
  // Matching case drops ABC, giving 6. Whole words keep only the first, ABC and the last, giving
  // 3: "_" and "é" count as word characters, so "ab" never stands alone.
  const std::string text = "abc ABC xabc abc_ abcabc ab\xC3\xA9 abc";
  const struct {
    const char* needle;
    SearchOptions options;
    std::int64_t count;
  } cases[] = {
      {"abc", {false, false}, 7}, {"abc", {true, false}, 6},  {"abc", {false, true}, 3},
      {"abc", {true, true}, 2},   {"abcabc", {}, 1},          {"aa", {}, 0},
      {"", {}, 0},                {"ab", {false, true}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountMatches(text, c.needle, c.options), c.count)
        << c.needle << " case " << c.options.matchCase << " word " << c.options.wholeWord;
  EXPECT_EQ(CountMatches("aaaa", "aa", {}), 2);  // occurrences never overlap
}

TEST(SearchHistory, NewestFirstTwelveAtMostNoRepeats) {
  // After twelve adds, text12 is at index 0 and text5 at 7. TEXT5 matches ignoring case, so the
  // list is unchanged. The blank entry is not added: if it were, text13 would push out text2 as
  // well and the back would be text3.
  std::vector<std::string> history;
  for (int i = 1; i <= 12; ++i) AddToSearchHistory(history, "text" + std::to_string(i));
  ASSERT_EQ(history.size(), 12u);
  EXPECT_EQ(history.front(), "text12");
  AddToSearchHistory(history, "TEXT5");  // listed in another case: neither added nor moved
  EXPECT_EQ(history.size(), 12u);
  EXPECT_EQ(history[7], "text5");
  AddToSearchHistory(history, "   ");
  AddToSearchHistory(history, "text13");
  ASSERT_EQ(history.size(), 12u);
  EXPECT_EQ(history.front(), "text13");
  EXPECT_EQ(history.back(), "text2");  // the oldest went
}

TEST(FontChoice, FixedPitchFacesSortedOnce) {
  // Faces that are not fixed pitch drop out, duplicates collapse and the rest sort by name.
  // ChooseFace matches ignoring case and otherwise falls back to the first face, or to an empty
  // string when there is none.
  const auto faces = FixedPitchFaces({{"Monospace", true},
                                      {"Arial", false},
                                      {"Courier New", true},
                                      {"Courier New", true},
                                      {"DejaVu Sans Mono", true}});
  EXPECT_EQ(faces, (std::vector<std::string>{"Courier New", "DejaVu Sans Mono", "Monospace"}));
  EXPECT_EQ(ChooseFace(faces, "dejavu sans mono"), "DejaVu Sans Mono");
  EXPECT_EQ(ChooseFace(faces, "Gone Font"), "Courier New");
  EXPECT_EQ(ChooseFace({"B", "C"}, "Gone Font"), "B");
  EXPECT_EQ(ChooseFace({}, "x"), "");
}

TEST(FontChoice, SizesOfScalableAndBitmapFaces) {
  // Scalable faces get the fixed list. Bitmap sizes are sorted, with the duplicate 12 and the 0
  // removed. ChooseSizeIndex finds 14 at index 6 and gives 0 for a size that is not offered.
  const auto scalable = FaceSizes(true, {});
  EXPECT_EQ(scalable, (std::vector<int>{7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24}));
  const auto bitmap = FaceSizes(false, {12, 9, 12, 0, 10});
  EXPECT_EQ(bitmap, (std::vector<int>{9, 10, 12}));
  EXPECT_EQ(ChooseSizeIndex(scalable, 14), 6);
  EXPECT_EQ(ChooseSizeIndex(bitmap, 14), 0);  // not offered: the first size
}

}  // namespace
}  // namespace tavrix
