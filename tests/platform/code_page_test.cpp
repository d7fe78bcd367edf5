/*
 * Checks text conversion between code pages and UTF-8, with pages given by number through
 * CodePageName or by set name. It also checks the folder helpers: each named folder ends in a
 * slash, and free space is reported even for a path that does not exist yet.
 */
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/folders.h"

using namespace tavrix::platform;

TEST(CodePage, ConvertsCyrillicBetweenWindowsAndDosPagesAndUtf8) {
  const std::string privet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in 1251
  const std::string privetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  EXPECT_EQ(ConvertText(privet1251, CodePageName(1251), "UTF-8"), privetUtf8);
  EXPECT_EQ(ConvertText(privetUtf8, "UTF-8", CodePageName(866)), "\x8F\xE0\xA8\xA2\xA5\xE2");
}

TEST(CodePage, InvalidBytesBecomeQuestionMarksAndUnknownSetsKeepBytes) {
  EXPECT_EQ(ConvertText("a\xFF" "b", "UTF-8", "CP1251"), "a?b");
  // An unknown set name gives the input back unchanged instead of failing.
  EXPECT_EQ(ConvertText("abc", "NO-SUCH-SET", "UTF-8"), "abc");
  EXPECT_EQ(CodePageName(65001), "UTF-8");
}

TEST(Folders, FoldersEndWithSeparatorAndFreeSpaceUsesNearestExistingParent) {
  for (const auto& folder : {HomeFolder(), TempFolder(), ConfigFolder(), ExecutableFolder()}) {
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/') << folder;
  }
  // Nothing below the temp folder exists yet, so the value must come from the nearest existing
  // parent.
  auto free = FreeSpace(TempFolder() + "does/not/exist/yet");
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
}
