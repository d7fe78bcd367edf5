/*
 * Tests how an external editor's command template and a file path become a parameter string and an
 * argument list, and how a chosen editor is checked before saving. The first test runs each
 * template case through both EditorParameters and EditorArguments. A fixture then puts an
 * executable script and a plain text file in a temporary folder, so that CheckEditor and
 * ResolveEditorProgram are run against that folder as the search path.
 */
#include "settings/external_editor_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

TEST(EditorCommand, TemplateBecomesParametersAndArguments) {
  struct Case {
    std::string commandTemplate, file, parameters;
    Args arguments;
  };
  // Cases covered: an empty template gives the quoted file alone; a template without %1 puts the
  // file first; only the first %1 is replaced; and a file holding quotes stays one argument.
  const Case cases[] = {
      {"", "/w/f.txt", R"("/w/f.txt")", {"/w/f.txt"}},
      {"-n %1", "/w/f.txt", R"( -n "/w/f.txt")", {"-n", "/w/f.txt"}},
      {" -a %1 -b", "/w/f.txt", R"( -a "/w/f.txt" -b)", {"-a", "/w/f.txt", "-b"}},
      {"-r", "/w/f.txt", R"("/w/f.txt" -r)", {"/w/f.txt", "-r"}},
      {"-n%1", "/w/f.txt", R"( -n"/w/f.txt")", {"-n/w/f.txt"}},
      {"%1 %1", "/w/f.txt", R"( "/w/f.txt" %1)", {"/w/f.txt", "%1"}},
      {"-n %1", "/w/a b.txt", R"( -n "/w/a b.txt")", {"-n", "/w/a b.txt"}},
      {"\"%1\"", "/w/a b.txt", R"( ""/w/a b.txt"")", {"/w/a b.txt"}},
      {"-n %1", "/w/x\" --evil \"y", " -n \"/w/x\" --evil \"y\"", {"-n", "/w/x\" --evil \"y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditorParameters(c.commandTemplate, c.file), c.parameters) << c.commandTemplate;
    // The argument list always starts with the program itself.
    Args expected{"/usr/bin/ed"};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(EditorArguments("/usr/bin/ed", c.commandTemplate, c.file), expected) << c.commandTemplate;
  }
}

// "kate" is made executable, while "notes.txt" is left without execute permission, which gives the
// NotAProgram case.
class EditorPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(bin_ / "kate") << "#!/bin/sh\n";
    fs::permissions(bin_ / "kate", fs::perms::owner_all);
    std::ofstream(bin_ / "notes.txt") << "text";
  }
  tavrix::test::TempFolder temp_;
  // Declared after `temp_`, so the folder exists before its path is taken.
  fs::path bin_ = temp_.Dir();
};

TEST_F(EditorPrograms, SavingChecksNameProgramAndThatItRuns) {
  // This string is passed to every check below as the search path, which makes the bare name
  // "kate" resolve into the temporary folder.
  const std::string path = "relative:" + bin_.string();
  struct Case {
    std::string name, program;
    EditorCheck check;
  };
  const Case cases[] = {
      {"Kate", "kate", EditorCheck::Ok},
      {"Notepad", "notepad.exe", EditorCheck::Ok},  // as the dialog offers it: the system's text editor
      {"Kate", (bin_ / "kate").string(), EditorCheck::Ok},
      {"", "kate", EditorCheck::MissingFields},
      {"Kate", "", EditorCheck::MissingFields},
      {"Notes", (bin_ / "notes.txt").string(), EditorCheck::NotAProgram},
      {"Gone", "no-such-editor", EditorCheck::NotFound},
      {"Gone", (bin_ / "gone").string(), EditorCheck::NotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckEditor(c.name, c.program, path), c.check) << c.program;
  EXPECT_EQ(ResolveEditorProgram("kate", path), (bin_ / "kate").string());
  // The name is matched case-insensitively, and an empty program also counts as the desktop text
  // editor.
  EXPECT_TRUE(UsesDesktopTextEditor("NotePad.EXE"));
  EXPECT_TRUE(UsesDesktopTextEditor(""));
  EXPECT_FALSE(UsesDesktopTextEditor("kate"));
}

}  // namespace
}  // namespace tavrix
