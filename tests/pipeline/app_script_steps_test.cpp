// The open's script steps: languages and custom messages, the window title and the
// folder-name suggestions, as the pipeline runs them on demo.exe.
#include <gmock/gmock.h>

#include "open_fixture.h"

namespace tavrix::test {
namespace {

TEST_F(OpenTest, LanguagesTitleAndFolderNamesOfTheDemo) {
  settings.custom.ConvertCMSection = true;
  settings.MainWindowTitle = 2;
  const std::string demo = Sample("demo.exe");
  ASSERT_TRUE(Pipeline().OpenInstaller(demo, OpenEntry::OpenDialog));
  EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
  EXPECT_EQ(state.Script.LanguageNames, "en;ru;");
  EXPECT_TRUE(state.Script.CMSectionConverted);
  EXPECT_EQ(window.title, "Tavrix v0.9.2 - [Tavrix Demo 1.5]");
  EXPECT_THAT(state.Script.FolderNameSuggestions, ::testing::ElementsAre("Tavrix Demo", "Tavrix Demo 1.5"));
  // The language files went through the work folder and are gone.
  EXPECT_FALSE(std::filesystem::exists(state.WorkFolder + "LSL"));
  EXPECT_FALSE(std::filesystem::exists(state.WorkFolder + "LSList.txt"));
}

TEST_F(OpenTest, WithoutConversionOrFolderNamesOnlyTheLanguagesAreRead) {
  settings.custom.ConvertCMSection = false;
  settings.LoadDirNames = false;
  ASSERT_TRUE(Pipeline().OpenInstaller(Sample("demo.exe"), OpenEntry::OpenDialog));
  EXPECT_EQ(state.Script.LanguageNames, "en;ru;");
  EXPECT_FALSE(state.Script.CMSectionConverted);
  EXPECT_TRUE(state.Script.FolderNameSuggestions.empty());
  EXPECT_EQ(window.title, "Tavrix v0.9.2 - " + Sample("demo.exe") + " - [Tavrix Demo 1.5]");
}

}  // namespace
}  // namespace tavrix::test
