/*
 * Tests PlanExtraction, which turns the dialog options, the script lines and the file list into
 * the unpacker's command, an optional list of files, the progress maximum, the renames and any
 * messages that stop the run. The fixture holds four rows, the script among them, and a [Files]
 * section where a.exe has a DestName for language en and c.bin a line for de.
 */
#include <gtest/gtest.h>

#include "extract/extraction_plan.h"
#include "extract_fixture.h"

namespace tavrix {
namespace {

using Strings = std::vector<std::string>;

class PlanTest : public ::testing::Test {
 protected:
  PlanTest() {
    test::Fill(list, {{"\\{app}\\", "a.exe", 1}, {"\\{app}\\bin\\", "b.dll", 2}, {"\\{tmp}\\", "c.bin", 3},
                      {"\\", "install_script.iss", 4}});
    input.folder = "/out/";
    input.installer = "/in/setup.exe";
    input.workFolder = "/w/";
    input.unpacker = "innounp.exe";
    input.noneText = "-none-";
  }
  ExtractionPlan Plan(std::vector<std::size_t> selected = {}) {
    return PlanExtraction(input, script, list, selected, texts);
  }

  FileList list;
  ExtractionJobInput input;
  ScriptLines script = {"[Files]", R"(Source: "{app}\a.exe"; DestName: "A.exe"; Languages: en)",
                        R"(Source: "{tmp}\c.bin"; Languages: de)", ""};
  LanguageTexts texts;
};

TEST_F(PlanTest, WholeInstallerNeedsNoList) {
  ExtractionPlan plan = Plan();
  // Without a list the command holds only the switches, the quoted folder and the installer, and
  // progressMax counts all four rows; App adds -c{app} and counts its two rows.
  EXPECT_FALSE(plan.shape.listFile);
  EXPECT_EQ(plan.progressMax, 4);
  EXPECT_EQ(plan.command, R"(innounp.exe -x -a -y -d"/out/" "/in/setup.exe")");

  input.options.mode = ExtractMode::App;
  plan = Plan();
  EXPECT_EQ(plan.progressMax, 2);
  EXPECT_EQ(plan.command, R"(innounp.exe -x -a -y -d"/out/" -c{app} "/in/setup.exe")");
}

TEST_F(PlanTest, SelectedRowsInListOrderWithoutLeadingBackslash) {
  input.options.mode = ExtractMode::Selected;
  input.options.languageOptionChosen = true;  // does not apply to selected files
  input.options.language = "en";
  // Rows are written in list order whatever the selection order, without their leading backslash,
  // into FilesList.txt in the work folder, passed with -l and @.
  ExtractionPlan plan = Plan({3, 0, 1});
  EXPECT_EQ(plan.fileList, (Strings{"{app}\\a.exe", "{app}\\bin\\b.dll", "install_script.iss"}));
  EXPECT_EQ(plan.progressMax, 3);
  EXPECT_FALSE(plan.languageFilter);
  // The language choice does not apply to chosen files, so there is no filter and no rename.
  EXPECT_TRUE(plan.renames.empty());
  EXPECT_EQ(plan.command, R"(innounp.exe -x -l -a -y -d"/out/" "/in/setup.exe" @"/w/FilesList.txt")");
}

TEST_F(PlanTest, LanguageChoiceAddsEmbeddedLinesOnlyForAllFiles) {
  input.options.languageOptionChosen = true;
  input.options.language = "en";
  input.processEmbedded = true;
  ExtractionPlan plan = Plan();
  // Language en keeps a.exe, drops c.bin, adds the embedded files and the script, and the DestName
  // gives one rename.
  EXPECT_EQ(plan.fileList, (Strings{"{app}\\a.exe", "embedded\\*.*", "install_script.iss"}));
  EXPECT_EQ(plan.progressMax, 3);
  ASSERT_EQ(plan.renames.size(), 1u);
  EXPECT_TRUE(plan.languageFilter);

  input.options.mode = ExtractMode::App;
  plan = Plan();
  EXPECT_EQ(plan.fileList, Strings{"{app}\\a.exe"});
  // App mode keeps only the app rows and switches -l for -m.
  EXPECT_EQ(plan.command,
            R"(innounp.exe -x -m -a -y -d"/out/" -c{app} "/in/setup.exe" @"/w/FilesList.txt")");
}

TEST_F(PlanTest, NoFilesFromTheScriptStopsBeforeTheRun) {
  input.options.languageOptionChosen = true;
  input.options.language = "fr";
  script = {"[Files]", R"(Source: "{app}\a.exe"; Languages: en)"};
  // fr matches no file, so no command is built and Msg6 explains why.
  ExtractionPlan plan = Plan();
  EXPECT_TRUE(plan.runFailed);
  EXPECT_FALSE(plan.command);
  ASSERT_EQ(plan.messages.size(), 1u);
  EXPECT_EQ(plan.messages[0].text, texts.Get("Msg6"));
}

TEST_F(PlanTest, UnquotablePasswordIsReportedInsteadOfRun) {
  input.options.passwordEnabled = true;
  input.options.password = R"(a" -d"/etc)";
  // A password holding a quote that cannot be quoted stops the plan with its own message.
  ExtractionPlan plan = Plan();
  EXPECT_TRUE(plan.runFailed);
  ASSERT_EQ(plan.messages.size(), 1u);
  EXPECT_EQ(plan.messages[0].text, UnquotablePasswordMessage());
}

}  // namespace
}  // namespace tavrix
