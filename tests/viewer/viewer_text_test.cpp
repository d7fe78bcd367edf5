/*
 * Tests the viewer's text helpers: shortening a byte length, counting UTF-8 characters, finding
 * section headers for the jump menu and looking them up again, the caption, colouring and save
 * offer of each kind of viewer content, and replacing a file name's extension. Most tests walk a
 * table of inputs and expected results, streaming the input into each failure message so a failing
 * row can be found.
 */
#include <gtest/gtest.h>

#include "settings/language_texts.h"
#include "viewer/jump_sections.h"
#include "viewer/status_texts.h"
#include "viewer/view_content.h"

namespace tavrix {
namespace {

// Below 1000 the number is shown as it is; above, one decimal is kept unless it is zero, so 12345
// gives 12.3 K but 12000 gives 12 K.
TEST(AbbreviatedLength, StepsAndDroppedZeroDecimal) {
  const struct {
    std::int64_t length;
    const char* shown;
  } cases[] = {{0, "0"},           {999, "999"},         {1000, "1 K"},
               {12000, "12 K"},    {12345, "12.3 K"},    {100000, "100 K"},
               {1234567, "1.2 M"}, {2000000000, "2 B"},  {5550000000, "5.5 B"}};
  for (const auto& c : cases) EXPECT_EQ(AbbreviatedLength(c.length), c.shown) << c.length;
  // The second argument is the decimal separator.
  EXPECT_EQ(AbbreviatedLength(12345, ','), "12,3 K");
}

TEST(CharacterCount, CountsCharactersNotBytes) {
  EXPECT_EQ(CharacterCount(""), 0);
  EXPECT_EQ(CharacterCount("abc"), 3);
  // Ten bytes in all, as sequences of 1, 2, 3 and 4 bytes.
  EXPECT_EQ(CharacterCount("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4);  // a, e-acute, euro, emoji
}

// Lines count from 0. The [Files] line is skipped for the colon in its trailing text, [Broken for
// its missing bracket, and the tab and trailing text around [Code] are allowed.
TEST(JumpEntries, HeadersWithoutColonsUpToTheirBracket) {
  const std::string text =
      "; comment\r\n[Setup]\r\nAppName=x\r\n  [Files] ; see: notes\n\t[Code]  trailing\r"
      "[Broken\n[Icons]\n";
  const auto entries = JumpEntries(text);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].caption, "[Setup]");
  EXPECT_EQ(entries[0].line, 1);
  EXPECT_EQ(entries[1].caption, "[Code]");
  EXPECT_EQ(entries[1].line, 4);  // CR alone ends a line as well
  EXPECT_EQ(entries[2].caption, "[Icons]");
  EXPECT_EQ(entries[2].line, 6);
}

TEST(FindJumpLine, FirstBracketLineHoldingTheCaptionWithoutAmpersands) {
  const std::string text = "x [Code]\n[Setup]\n  [Co&de] here\n[Code]\n";
  EXPECT_EQ(FindJumpLine(text, "[Code]"), 3);
  EXPECT_EQ(FindJumpLine(text, "[Co&de]"), 3);
  EXPECT_EQ(FindJumpLine(text, "[&Setup]"), 1);
  EXPECT_FALSE(FindJumpLine(text, "[Files]"));
}

// For code content, the flag and the text pick the colouring: assembler, Pascal for text that
// opens with the rebuilt-source comment, and INI without the flag. File content is coloured by its
// extension in any letter case and offers its last path component with no extension list.
TEST(ViewerContent, EachKindsCaptionColouringAndSaveOffer) {
  LanguageTexts texts;
  const struct {
    ViewerContent content;
    const char* caption;
    Highlighter highlighter;
    const char* name;
    std::vector<std::string> extensions;
  } cases[] = {
      {RegistryContent("r"), "Section: [Registry]", Highlighter::Ini, "dump.reg", {".reg", ".txt"}},
      {IniContent("i"), "Section: [INI]", Highlighter::Ini, "dump.ini", {".ini", ".txt"}},
      {CodeContent("c", true), "Section: [Code]", Highlighter::Assembler, "code.txt", {".txt"}},
      {CodeContent("{ Rebuilt }\nbegin\nend;\n", true), "Section: [Code]", Highlighter::Pascal, "code.txt", {".txt"}},
      {CodeContent("c", false), "Section: [Code]", Highlighter::Ini, "code.txt", {".txt"}},
      {ScriptContent("s"), "File: install_script.iss", Highlighter::InnoScript, "install_script.iss",
       {".iss", ".txt"}},
      {FileContent("{app}\\conf\\Setup.INI", "f"), "File: {app}\\conf\\Setup.INI", Highlighter::Ini,
       "Setup.INI", {}},
      {FileContent("a.Iss", "f"), "File: a.Iss", Highlighter::InnoScript, "a.Iss", {}},
      {FileContent("readme", "f"), "File: readme", Highlighter::None, "readme", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusCaption(c.content, texts), c.caption);
    EXPECT_EQ(c.content.highlighter, c.highlighter) << c.caption;
    const SaveOffer offer = SaveOfferFor(c.content);
    EXPECT_EQ(offer.defaultName, c.name);
    EXPECT_EQ(offer.extensions, c.extensions) << c.caption;
  }
  // Only code content with the flag set offers the strings list, and only script files get the
  // jump menu.
  EXPECT_TRUE(CodeContent("c", true).stringsList);
  EXPECT_FALSE(CodeContent("error", false).stringsList);
  EXPECT_TRUE(FileContent("x.iss", "").jumpMenu);
  EXPECT_FALSE(FileContent("x.ini", "").jumpMenu);
}

// Only the part after the last dot of the last path component is replaced; a name without one gets
// the extension added, and an empty name stays empty.
TEST(WithExtension, ReplacesOrAddsTheLastExtensionOfTheName) {
  const struct {
    const char* name;
    const char* extension;
    const char* result;
  } cases[] = {{"dump.reg", ".txt", "dump.txt"},
               {"dump", ".reg", "dump.reg"},
               {"my.dump.txt", ".reg", "my.dump.reg"},
               {"/tmp/dir.d/name", ".iss", "/tmp/dir.d/name.iss"},
               {"", ".txt", ""}};
  for (const auto& c : cases) EXPECT_EQ(WithExtension(c.name, c.extension), c.result) << c.name;
}

}  // namespace
}  // namespace tavrix
