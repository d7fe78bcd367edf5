/*
 * Tests the interface texts. Built-in texts can be overlaid from a Languages.ini section, and each
 * apply starts again from the built-ins, so no earlier language carries over. InterfaceLanguage
 * ties applying a language to the stored CurrentLanguage setting and reports failures through
 * MessagePort. The tests check when the setting is cleared or kept and who owns each message. Menu
 * mnemonics, caption shaping and message preparation with its dialog buttons are also checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "settings/builtin_texts.h"
#include "settings/caption_rules.h"
#include "settings/interface_language.h"
#include "settings/languages_file.h"
#include "settings/message_text.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

using test::TempFolder;
using test::WriteFile;

// Answers every message with OK and keeps what was asked.
class MessageRecorder : public MessagePort {
 public:
  // Every call is answered with Ok, so a test can look at each request afterwards.
  int MsgDlg(const MessageRequest& request) override {
    requests.push_back(request);
    return MsgResult::Ok;
  }
  std::vector<MessageRequest> requests;
};

TEST(BuiltInTexts, EveryKeyOnceWithTheFixedTexts) {
  std::set<std::string_view> keys;
  for (const auto& [key, text] : BuiltInTexts()) {
    EXPECT_TRUE(keys.insert(key).second) << key;
    EXPECT_FALSE(text.empty()) << key;
  }
  // Msg1 to Msg72 and MsgDlgBtn1 to MsgDlgBtn9 must all exist.
  for (int i = 1; i <= 72; ++i) EXPECT_TRUE(keys.count("Msg" + std::to_string(i))) << i;
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(keys.count("MsgDlgBtn" + std::to_string(i))) << i;
  LanguageTexts texts;
  EXPECT_EQ(texts.Get("Msg19"), "Language \"%s\" doesn't exists, restoring default program translation.");
  // Built-in texts keep a typed backslash-n; PrepareMessageText turns it into a line break later.
  EXPECT_EQ(texts.Get("Msg51"), "\\n\\n(Check InnoUnp log for raw message)");
  EXPECT_EQ(texts.Get("MainSbt6"), "ready");
}

TEST(Mnemonics, EachDropDownCaptionGetsAFreeCharacter) {
  struct Case {
    std::vector<std::string> captions, marked;
  } cases[] = {
      {{"File", "View", "Options", "Help"}, {"&File", "&View", "&Options", "&Help"}},
      {{"Datei", "Ansicht", "Optionen", "Hilfe"}, {"&Datei", "&Ansicht", "&Optionen", "&Hilfe"}},
      {{"Файл", "Вид", "Настройки", "Справка"}, {"&Файл", "&Вид", "&Настройки", "&Справка"}},
      {{"File", "fIle", "FILE", "x"}, {"&File", "f&Ile", "FI&LE", "&x"}},  // taken letters skipped
      {{"Fi&le", "Look", "  - ", "Open"}, {"Fi&le", "L&ook", "  - ", "O&pen"}},  // own mark kept
  };
  // Each caption gets the first letter not yet taken, compared without case. For example, fIle
  // skips the taken F and marks I. A caption that already has & keeps it, and one with no letters
  // is left as it is.
  for (const Case& c : cases) EXPECT_EQ(WithMnemonics(c.captions), c.marked);
}

TEST(LanguageList, SortedWithoutCaseEmptyValuesDropped) {
  const IniImage ini = IniImage::Parse(
      "[LangList]\n1=polski|pl\n2=\nx=Deutsch|de\n3=deutsch (alt)|de2\nEnglish\n");
  // The list is sorted without regard to case and the empty value 2= is dropped. A line without
  // '=' and the non-numeric key x are kept. deutsch (alt) sorts before Deutsch|de because a space
  // orders before '|'.
  EXPECT_EQ(BuildLanguageList(ini),
            (std::vector<std::string>{"deutsch (alt)|de2", "Deutsch|de", "English", "polski|pl"}));
  EXPECT_EQ(LanguageDisplayName("A|b|c"), "A");
  // The display name is everything before the first bar and the section name everything after it;
  // a name without a bar is its own section.
  EXPECT_EQ(LanguageSectionName("A|b|c"), "b|c");
  EXPECT_EQ(LanguageSectionName("English"), "English");
}

class LanguagesTest : public testing::Test {
 protected:
  std::string Languages(const std::string& text) {
    WriteFile(dir_ / "Languages.ini", text);
    return dir_ / "Languages.ini";
  }
  SettingsFile Settings(const std::string& currentLanguage) {
    SettingsFile file(dir_ / "t.dat");
    file.WriteSetting("Options", "CurrentLanguage", currentLanguage);
    return file;
  }

  TempFolder dir_;
  LanguageTexts texts_;
  MessageRecorder messages_;
};

constexpr const char* kGerman =
    "[LangList]\n1=Deutsch|de\n2=Francais|fr\n"
    "[de]\nMainTbtn2=Entpacken\nMsgDlgBtn1=Ja\\nwirklich\n"
    "[fr]\nMainTbtn1=Fichier\nMsg19=La langue %s manque\n";

TEST_F(LanguagesTest, ALanguageChangesOnlyItsKeysAndForgetsThePreviousOne) {
  std::string path = Languages(kGerman);
  // French is applied first, so the next check can show that German starts again from the built-in
  // texts.
  ASSERT_TRUE(ApplyLanguage(texts_, path, "fr").ok);
  ASSERT_TRUE(ApplyLanguage(texts_, path, "de").ok);
  EXPECT_EQ(texts_.Get("MainTbtn2"), "Entpacken");
  EXPECT_EQ(texts_.Get("MainTbtn1"), "File");  // not inherited from the French texts
  EXPECT_EQ(texts_.Get("MainTbtn3"), "Stop");
  // A typed backslash-n becomes a line break in the message dialog.
  EXPECT_EQ(MessageLines(PrepareMessageText(texts_.Get("MsgDlgBtn1"))),
            (std::vector<std::string>{"Ja", "wirklich"}));
}

TEST_F(LanguagesTest, TextNotFittingItsPatternStopsPartWay) {
  // Msg19 has no %s, so applying stops there. ExtractFrm, applied before it, keeps its new text
  // and Msg19 keeps its built-in text.
  std::string path = Languages("[x]\nExtractFrm=Auspacken\nMsg19=kein Platzhalter\nMsg20=%d\n");
  LanguageResult result = ApplyLanguage(texts_, path, "x");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedKey, "Msg19");
  EXPECT_EQ(texts_.Get("ExtractFrm"), "Auspacken");  // applied before the failure, kept
  EXPECT_EQ(texts_.Get("Msg19"), "Language \"%s\" doesn't exists, restoring default program translation.");
}

TEST_F(LanguagesTest, MalformedOrUnreadableFilesNeverCrash) {
  // Binary junk still applies without error.
  std::string binary("\xff\xfe[de]\0MainTbtn2=\x01\x02\n[LangList\n=|\n", 34);
  EXPECT_TRUE(ApplyLanguage(texts_, Languages(binary), "de").ok);
  std::filesystem::remove(dir_ / "Languages.ini");
  std::filesystem::create_directory(dir_ / "Languages.ini");
  // A directory in the file's place fails, while a file that does not exist reads as empty and
  // succeeds.
  EXPECT_FALSE(ApplyLanguage(texts_, dir_ / "Languages.ini", "de").ok);
  EXPECT_TRUE(ApplyLanguage(texts_, dir_ / "missing.ini", "de").ok);  // missing reads as empty
}

TEST_F(LanguagesTest, StartUpAppliesTheStoredLanguage) {
  SettingsFile settings = Settings("Deutsch|de");
  InterfaceLanguage language(texts_, settings, Languages(kGerman), messages_);
  // ApplyAtStartup resets to the built-ins before applying, so this leftover text does not
  // survive.
  texts_.Set("MainTbtn1", "left over");
  EXPECT_EQ(language.ApplyAtStartup("Deutsch|de"), "Deutsch|de");
  EXPECT_EQ(texts_.Get("MainTbtn2"), "Entpacken");
  EXPECT_EQ(texts_.Get("MainTbtn1"), "File");
  EXPECT_TRUE(messages_.requests.empty());
}

TEST_F(LanguagesTest, StoredLanguageNoLongerListedIsReportedAndForgotten) {
  // Differs from the listed entry only in letter case.
  SettingsFile settings = Settings("deutsch|de");
  InterfaceLanguage language(texts_, settings, Languages(kGerman), messages_);
  // The stored name is matched with case, so deutsch|de is not found. The user is told, with no
  // owner window, and the setting is cleared to empty.
  EXPECT_FALSE(language.ApplyAtStartup("deutsch|de"));
  ASSERT_EQ(messages_.requests.size(), 1u);
  EXPECT_EQ(messages_.requests[0].text,
            "Language \"deutsch\" doesn't exists, restoring default program translation.");
  EXPECT_EQ(messages_.requests[0].kind, MsgKind::Error);
  EXPECT_TRUE(messages_.requests[0].owner.empty());
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", "?"), "");
  EXPECT_EQ(texts_.Get("MainTbtn2"), "Extract");
}

TEST_F(LanguagesTest, FailingLanguageAtStartUpKeepsTheStoredChoice) {
  SettingsFile settings = Settings("Deutsch|de");
  InterfaceLanguage language(texts_, settings,
                             Languages("[LangList]\n1=Deutsch|de\n[de]\nMsg20=ohne Platzhalter\n"),
                             messages_);
  // Msg20 is missing its placeholder, so the language fails to load, but the stored choice is kept
  // for the next start.
  EXPECT_FALSE(language.ApplyAtStartup("Deutsch|de"));
  ASSERT_EQ(messages_.requests.size(), 1u);
  EXPECT_EQ(messages_.requests[0].text, "An error occurred while loading \"Deutsch\" language.");
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", ""), "Deutsch|de");
}

TEST_F(LanguagesTest, MenuChoiceStoresTheEntryAndDefaultRestoresEverything) {
  SettingsFile settings = Settings("");
  InterfaceLanguage language(
      texts_, settings,
      Languages(std::string(kGerman) + "[LangList]\n3=Deutsch|de2\n[de2]\nMainTbtn2=Zweite\n"),
      messages_);
  EXPECT_EQ(language.List().size(), 3u);
  // The & of the menu caption is removed before matching, and of two entries shown as Deutsch the
  // first one is chosen.
  EXPECT_EQ(language.Choose("&Deutsch", "TForm1"), "Deutsch|de");  // the first of two equal names
  EXPECT_EQ(texts_.Get("MainTbtn2"), "Entpacken");
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", ""), "Deutsch|de");

  // Going back to the default restores every built-in text, buttons included, and clears the
  // stored language.
  language.ChooseDefault();
  EXPECT_EQ(texts_.Get("MainTbtn2"), "Extract");
  EXPECT_EQ(texts_.Get("MsgDlgBtn1"), "Yes");
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", "?"), "");
}

TEST_F(LanguagesTest, FailedMenuChoiceIsReportedOverTheMainWindow) {
  SettingsFile settings = Settings("Deutsch|de");
  InterfaceLanguage language(
      texts_, settings, Languages("[LangList]\n1=Deutsch|de\n2=Bad|bad\n[bad]\nMainMmB2=kaputt\n"),
      messages_);
  // The failure is reported over the window named by the second argument, and the stored choice
  // stays.
  EXPECT_FALSE(language.Choose("Bad", "TForm1"));
  ASSERT_EQ(messages_.requests.size(), 1u);
  EXPECT_EQ(messages_.requests[0].owner, "TForm1");
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", ""), "Deutsch|de");
}

TEST_F(LanguagesTest, WithoutLanguagesFileTheStoredChoiceIsIgnoredButKept) {
  SettingsFile settings = Settings("Deutsch|de");
  // An empty path means there is no languages file, so nothing is applied or reported and the
  // setting stays.
  InterfaceLanguage language(texts_, settings, "", messages_);
  EXPECT_FALSE(language.Available());
  EXPECT_FALSE(language.ApplyAtStartup("Deutsch|de"));
  EXPECT_TRUE(messages_.requests.empty());
  EXPECT_EQ(settings.ReadSetting("Options", "CurrentLanguage", ""), "Deutsch|de");
}

TEST(LanguagesFile, FoundBesideTheProgramBeforeTheDataFolder) {
  TempFolder a, b;
  WriteFile(b / "Languages.ini", "");
  // The folders are searched in the order given: b is used only while a has no file.
  EXPECT_EQ(FindLanguagesFile({a.Path(), b.Path()}), b / "Languages.ini");
  WriteFile(a / "Languages.ini", "");
  EXPECT_EQ(FindLanguagesFile({a.Path(), b.Path()}), a / "Languages.ini");
}

TEST(ShippedLanguages, EveryTranslationApplies) {
  // TAVRIX_BIN_DIR is a build definition pointing at the folder that holds the shipped file.
  const std::string path = std::string(TAVRIX_BIN_DIR) + "/Languages.ini";
  const auto list = BuildLanguageList(SettingsFile(path).Load());
  ASSERT_FALSE(list.empty());
  for (const auto& entry : list) {
    LanguageTexts texts;
    EXPECT_TRUE(ApplyLanguage(texts, path, LanguageSectionName(entry)).ok) << entry;
    EXPECT_NE(texts.Get("MainTbtn2"), "Extract") << entry;
  }
}

struct MessageCase {
  const char* in;
  const char* out;
};
class MessageTextCase : public testing::TestWithParam<MessageCase> {};
TEST_P(MessageTextCase, Prepares) { EXPECT_EQ(PrepareMessageText(GetParam().in), GetParam().out); }
// \n and \N both become CRLF, and trailing breaks and spaces are trimmed. In C:\new\x the \n is
// converted too, giving C:, a break, then ew\x. A lone trailing backslash is kept.
INSTANTIATE_TEST_SUITE_P(Texts, MessageTextCase,
                         testing::Values(MessageCase{"a\\nb", "a\r\nb"}, MessageCase{"a\\Nb", "a\r\nb"},
                                         MessageCase{"end\\n\\n  \r\n", "end"},
                                         MessageCase{"C:\\new\\x", "C:\r\new\\x"},
                                         MessageCase{"trailing\\", "trailing\\"}));

TEST(MessageButtons, DefaultCancelAndCloseBox) {
  using namespace MsgButton;
  // Buttons come out in a fixed order, whatever order their bits were given in.
  EXPECT_EQ(ButtonsInOrder(Ignore | Ok | Abort), (std::vector<unsigned>{Ok, Abort, Ignore}));
  EXPECT_EQ(DefaultButton(Yes | No), Yes);
  // A set with no Yes, Ok or Retry has no default button, and 0 means none.
  EXPECT_EQ(DefaultButton(Abort | Ignore), 0u);
  EXPECT_EQ(DefaultButton(Retry | Cancel), Retry);
  EXPECT_EQ(CancelButton(Yes | No), No);
  EXPECT_EQ(CancelButton(Ok), Ok);
  EXPECT_EQ(CancelButton(Abort | Ignore), 0u);
  // The close box returns No when No is offered and Cancel when Cancel is.
  EXPECT_EQ(CloseBoxResult(Yes | No), MsgResult::No);
  EXPECT_EQ(CloseBoxResult(Ok | Cancel), MsgResult::Cancel);
  EXPECT_EQ(ChoiceResult(0), 4);
  EXPECT_EQ(ChoiceResult(2), 2);
}

}  // namespace
}  // namespace tavrix


namespace tavrix {
namespace {

TEST(CaptionRules, LanguageTextsBecomeCaptions) {
  // Only MainMmA1 gets a shortcut, added after a tab.
  EXPECT_EQ(MenuCaption("MainMmA1", "Öffnen..."), "Öffnen...\tCtrl+O");
  EXPECT_EQ(MenuCaption("MainMmA2", "Suchen..."), "Suchen...");
  // A group caption gets one space on each side.
  EXPECT_EQ(GroupCaption("Extract:"), " Extract: ");
  EXPECT_EQ(NoFolderEntry("none"), "-none-");
  EXPECT_TRUE(IsNoFolderEntry("-keine-"));
  EXPECT_FALSE(IsNoFolderEntry("{app}"));
  // The number after the old label is kept and only the label is swapped; without a number only
  // the new label remains.
  EXPECT_EQ(RelabelPanel("Total files: 1234", "Dateien gesamt:"), "Dateien gesamt: 1234");
  EXPECT_EQ(RelabelPanel("Total files", "Dateien:"), "Dateien:");
  // The bracketed placeholder and the dots are dropped from the submenu caption.
  EXPECT_EQ(ViewFileSubmenuCaption("View file (%s)..."), "View file");
}

}  // namespace
}  // namespace tavrix
