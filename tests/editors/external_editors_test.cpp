/*
 * Checks the external-editor helpers: captions built from stored names and language texts, saving
 * and removing one editor's settings keys, the name chosen after browsing for a program, and
 * stepping between editor numbers. Editor 1 is the script editor; any editor n above 1 is file
 * editor n-1, kept at index n-2 of the FileEditor arrays and under keys ending in n-1, so editor 3
 * uses FileEditorName[1] and FileEditorPath2.
 */
#include "settings/external_editors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_data.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

TEST(ExternalEditors, ShownNamesAndCaptionsReplaceThePlaceholders) {
  LanguageTexts texts;
  // MainMmB4 gives the word that replaces "External" in the shown names.
  texts.Set("MainMmB4", "Extern");
  ExtEditorSettings editors;
  // A stored name matching the placeholder in any case, here "EXTERNAL 2", is shown with the
  // MainMmB4 word as "Extern 2", and an unset name for editor 2 still shows "Extern 1".
  editors.FileEditorName[1] = "EXTERNAL 2";
  editors.FileEditorName[2] = "Kate";
  EXPECT_EQ(EditorMenuCaption(1, editors, texts), "Script (Extern)...");
  EXPECT_EQ(EditorMenuCaption(2, editors, texts), "View file (Extern 1)...");
  EXPECT_EQ(EditorMenuCaption(3, editors, texts), "View file (Extern 2)...");
  EXPECT_EQ(EditorMenuCaption(4, editors, texts), "View file (Kate)...");
  EXPECT_EQ(EditorDialogCaption(3, texts), "File editor 2");
}

TEST(ExternalEditors, SaveWritesTheThreeKeysAndRemoveDeletesThem) {
  const tavrix::test::TempFolder folder;
  const fs::path path = folder.Dir() / "tavrix.dat";
  SettingsFile file(path.string());
  // A script-editor key in the same section, read back at the end to show that removal only
  // touches editor 3's keys.
  ASSERT_TRUE(file.WriteSetting("ExtEditors", "ScriptEditorPath", "/usr/bin/vi"));
  LanguageTexts texts;
  ExtEditorSettings editors;
  ASSERT_TRUE(SaveEditor(file, editors, 3, {"External 2", "/usr/bin/kate", "-n %1"}, texts));
  // The shown default "External 2" is turned back into the lowercase placeholder before it is
  // stored.
  EXPECT_EQ(editors.FileEditorName[1], "external 2");  // the shown default is stored as the placeholder
  EXPECT_EQ(file.ReadSetting("ExtEditors", "FileEditorPath2", ""), "/usr/bin/kate");
  EXPECT_EQ(file.ReadSetting("ExtEditors", "FileEditorCmd2", ""), "-n %1");
  // A path holding a line break makes SaveEditor return false.
  EXPECT_FALSE(SaveEditor(file, editors, 3, {"Kate", "/usr/bin/kate\nx", ""}, texts));

  ASSERT_TRUE(RemoveEditor(file, editors, 3));
  EXPECT_EQ(editors.FileEditorPath[1], "");
  const IniImage image = file.Load();
  // After removal none of the three keys of file editor 2 remains in the section.
  for (const char* key : {"FileEditorName2", "FileEditorPath2", "FileEditorCmd2"})
    EXPECT_FALSE(image.Value("ExtEditors", key)) << key;
  EXPECT_EQ(image.Value("ExtEditors", "ScriptEditorPath"), "/usr/bin/vi");
  fs::remove(path);
}

TEST(ExternalEditors, BrowsingNamesADefaultNamedEditorAfterTheProgramsFolder) {
  LanguageTexts texts;
  const struct {
    int editor;
    std::string name, program, expected;
  } cases[] = {
      {1, "external", "/opt/kate/bin/kate", "bin"},
      {2, "External 1", "/usr/local/geany/geany", "geany"},  // the shown default, any case
      {3, "", "/opt/ed/ed", "ed"},
      {2, "My editor", "/opt/kate/bin/kate", "My editor"},   // a name of the user's own stays
      {1, "external", "kate", "external"},                   // no folder: unchanged
      {1, "external", "/kate", "external"},                  // the root has no name
  };
  for (const auto& c : cases) EXPECT_EQ(NameAfterBrowse(c.editor, c.name, c.program, texts), c.expected) << c.program;
  // The script editor's key has no number; editor 4 is file editor 3, so its key ends in 3.
  EXPECT_EQ(EditorLastFolderKey(1), "ScriptEditorLastDir");
  EXPECT_EQ(EditorLastFolderKey(4), "FileEditorLastDir3");
}

TEST(ExternalEditors, PreviousAndNextFollowTheLimit) {
  EXPECT_EQ(PreviousEditor(1), std::nullopt);
  EXPECT_EQ(PreviousEditor(3), 2);
  // NextEditor(n, limit) gives n+1 only while n is at most limit: 3 with limit 3 gives 4, but 3
  // with limit 2 or 4 with limit 3 gives nothing.
  EXPECT_EQ(NextEditor(1, 0), std::nullopt);
  EXPECT_EQ(NextEditor(1, 2), 2);
  EXPECT_EQ(NextEditor(3, 2), std::nullopt);
  EXPECT_EQ(NextEditor(3, 3), 4);
  EXPECT_EQ(NextEditor(4, 3), std::nullopt);
}

}  // namespace
}  // namespace tavrix
