/*
 * Tests HasAssociatedProgram against association files written into a fresh temporary tree for
 * each test. The fixture makes a config folder and a data folder with an applications subfolder,
 * and points DesktopFolders at them. It writes mimeapps.list, mimeinfo.cache and defaults.list as
 * plain text and installs entries as minimal desktop files. The cases require a type to be named
 * for an entry that is installed, through an adding or default group, the cache, or a parent type.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop_association.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using tavrix::platform::DesktopFolders;
using tavrix::platform::HasAssociatedProgram;

namespace {

// A config folder and a data folder with the given association files and installed entries.
class DesktopAssociationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "data/applications");
    // Each folder string is stored with a trailing slash.
    folders_.configDirs = {(root_ / "config").string() + "/"};
    folders_.dataDirs = {(root_ / "data").string() + "/"};
  }

  // Writes text at a path relative to the root, creating missing parent folders first so nested
  // entries such as vendor/viewer.desktop can be placed.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // An entry counts as installed once its file exists under data/applications; only the group
  // header is written.
  void Install(const std::string& relative) { Write("data/applications/" + relative, "[Desktop Entry]\n"); }

  tavrix::test::TempFolder temp_;
  // Must stay declared after temp_: members are initialised in declaration order, and root_ reads
  // temp_.Dir().
  fs::path root_ = temp_.Dir();
  DesktopFolders folders_;
};

TEST_F(DesktopAssociationTest, ProgramNamedForTheTypeAndInstalled) {
  Install("editor.desktop");
  Install("vendor/viewer.desktop");
  // The removed group names editor for image/png, so that line alone must not associate it. The
  // default list names a missing entry before an installed one. The id vendor-viewer.desktop must
  // resolve to the file vendor/viewer.desktop.
  Write("config/mimeapps.list",
        "[Removed Associations]\nimage/png=editor.desktop\n"
        "[Default Applications]\ntext/plain=gone.desktop;editor.desktop;\n"
        "[Added Associations]\napplication/pdf = vendor-viewer.desktop\n");
  Write("data/applications/mimeinfo.cache", "[MIME Cache]\ntext/html=editor.desktop;\n");
  Write("data/applications/defaults.list", "[Default Applications]\napplication/json=missing.desktop\n");

  struct Case {
    std::vector<std::string> types;
    bool expected;
  };
  const Case cases[] = {
      {{"text/plain"}, true},                             // the second named entry exists
      {{"application/pdf"}, true},                        // its id names a subfolder
      {{"text/html"}, true},                              // from the installed programs' cache
      {{"application/json"}, false},                      // named, but not installed
      {{"image/png"}, false},                             // only in another group
      {{"application/x-ms-dos-executable"}, false},       // named nowhere
      {{"text/x-python", "", "text/plain"}, true},        // through a parent type
      {{}, false},
  };
  // The first type labels a failing case in the output, and an empty list prints nothing.
  for (const Case& c : cases)
    EXPECT_EQ(HasAssociatedProgram(c.types, folders_), c.expected) << (c.types.empty() ? "" : c.types[0]);
}

TEST_F(DesktopAssociationTest, NoFilesMeanNoAssociation) {
  EXPECT_FALSE(HasAssociatedProgram({"text/plain"}, folders_));
  // An empty DesktopFolders has no folders to search, so nothing is found.
  EXPECT_FALSE(HasAssociatedProgram({"text/plain"}, DesktopFolders{}));
}

}  // namespace
