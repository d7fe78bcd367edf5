// What the view commands hand the viewer: text decoding, the view folder the Extract
// dialog's stored choices give, and the stand-in texts of empty sections.
#include <gtest/gtest.h>

#include "app/script_views.h"
#include "platform/code_page.h"

namespace tavrix {
namespace {

TEST(ScriptViews, DisplayTextDecodesByMarkFlagOrAnsiCodePage) {
  platform::CodePages& pages = platform::SystemCodePages();
  // The code pages are process-wide state, so they are saved here and put back at the end;
  // otherwise later tests would run with the ANSI page this test sets.
  const platform::CodePages saved = pages;
  // With no byte-order mark and the second argument false, the ANSI page set here is what the text
  // is converted from.
  pages.ansi = "CP1251";
  EXPECT_EQ(DisplayText("\xEF\xBB\xBF;line\r\n\xD0\x94", false), ";line\r\n\xD0\x94");  // mark dropped, UTF-8 kept
  EXPECT_EQ(DisplayText("\xC4\xE5\xEC\xEE", false), "\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE");  // from CP1251
  EXPECT_EQ(DisplayText("\xD0\x94", true), "\xD0\x94");  // re-decoded already
  pages.ansi = "UTF-8";
  EXPECT_EQ(DisplayText("\xC4\xE5", false), "\xC4\xE5");  // bytes kept as they are
  pages = saved;
}

TEST(ScriptViews, ViewFolderFromTheStoredExtractChoices) {
  ScriptState script;
  script.FolderNameSuggestions = {"Tavrix Demo", "Tavrix Demo 1.5"};
  // Parsed from CRLF-separated lines; ExtractMode=3 is the value for which the test expects
  // appOnly and the first folder-name suggestion.
  const IniImage stored = IniImage::Parse("[Options]\r\nExtractCBLastDir=/data/out/\r\nExtractMode=3\r\n");
  ViewFolderChoice choice = StoredViewFolder(stored, false, "/home/u/", script);
  EXPECT_EQ(choice.destination, "/data/out/");
  EXPECT_EQ(choice.folderName, "Tavrix Demo");
  EXPECT_TRUE(choice.appOnly);
  // The dump folder joins the destination and the folder name and ends with a slash.
  EXPECT_EQ(ViewDumpInputs(script, choice).folder, "/data/out/Tavrix Demo/");

  script.FolderNameSuggestions.clear();
  choice = StoredViewFolder(stored, true, "/home/u/", script);  // private mode: the home folder
  EXPECT_EQ(choice.destination, "/home/u/");
  EXPECT_EQ(choice.folderName, "");
  // With no suggestions the folder name is empty, so the dump folder is the home folder itself,
  // with no extra separator.
  EXPECT_EQ(ViewDumpInputs(script, choice).folder, "/home/u/");
}

TEST(ScriptViews, SectionsWithoutEntriesShowTheirMessages) {
  LanguageTexts texts;
  ScriptState script;
  script.Lines = {"[Setup]", "AppName=x"};
  // A script of only [Setup] has neither section, so each view returns its language message in
  // place of an empty text.
  EXPECT_EQ(RegistryView(script, {}, texts).text, texts.Get("Msg37"));
  EXPECT_EQ(IniView(script, {}, texts).text, texts.Get("Msg38"));

  struct Case {
    CachedCode code;
    Highlighter highlighter;
    bool stringsList;
  };
  // Only code whose flag is true is a listing and gets the assembler highlighter and a strings
  // list; the message texts, including one followed by a reason line, keep the INI highlighter and
  // no strings list.
  const Case cases[] = {
      {{"; listing\nPROC INITIALIZESETUP\n", true}, Highlighter::Assembler, true},
      {{texts.Get("Msg39"), false}, Highlighter::Ini, false},
      {{texts.Get("Msg40") + "\n; reason: the decompiler crashed (signal 11)\n", false}, Highlighter::Ini, false},
  };
  for (const Case& c : cases) {
    const ViewerContent content = CodeView(c.code);
    EXPECT_EQ(content.kind, ViewKind::Code);
    EXPECT_EQ(content.highlighter, c.highlighter) << c.code.text;
    EXPECT_EQ(content.stringsList, c.stringsList) << c.code.text;
  }
}

}  // namespace
}  // namespace tavrix
