/*
 * Checks registering the program as an "open with" entry for Windows executables. It covers
 * writing, reading back and removing the desktop entry, rewriting it when the program moved,
 * quoting the executable path in the command, and starting a helper process. The fixture records
 * the command lines passed to start_ instead of running them, so tests can count how often
 * update-desktop-database would run. Only the last test starts a real process.
 */
#include "settings/shell_integration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/test_data.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

class ShellVerb : public ::testing::Test {
 protected:
  // start_ appends each argv to started_ and reports success.
  void SetUp() override {
    fs::create_directories(root_ / "bin");
    folder_ = (root_ / "applications").string();
    start_ = [this](const std::vector<std::string>& argv) {
      started_.push_back(argv);
      return true;
    };
  }

  // A PATH holding an executable update-desktop-database.
  std::string PathWithTool() {
    const fs::path tool = root_ / "bin" / "update-desktop-database";
    std::ofstream(tool) << "#!/bin/sh\n";
    fs::permissions(tool, fs::perms::owner_all);
    // The relative entry comes first; the test below expects the recorded command to use the
    // tool's absolute path in the bin folder.
    return "relative/bin:" + (root_ / "bin").string();
  }

  tavrix::test::TempFolder temp_;
  // root_ is declared after temp_, so the folder exists before its path is taken.
  fs::path root_ = temp_.Dir();
  std::string folder_;
  std::vector<std::vector<std::string>> started_;
  DetachedStarter start_;
};

TEST_F(ShellVerb, WrittenReadBackAndRemoved) {
  const std::string searchPath = PathWithTool();
  ASSERT_TRUE(RegisterShellVerb(true, "/opt/tavrix/tavrix", folder_, searchPath, start_));
  const std::string text = test::ReadWholeFile(folder_ + "/" + kShellVerbFileName);
  EXPECT_NE(text.find("MimeType=application/x-ms-dos-executable;application/x-msdownload;\n"), std::string::npos);
  // The installed icon, and "open with" only: never the default program for .exe files.
  EXPECT_NE(text.find("\nIcon=" + std::string(kDesktopId) + "\n"), std::string::npos);
  EXPECT_NE(text.find("\nInitialPreference=1\n"), std::string::npos);
  EXPECT_EQ(ReadShellVerbCommand(folder_), "\"/opt/tavrix/tavrix\" %f");
  EXPECT_TRUE(CheckShellVerbAtStart("/opt/tavrix/tavrix", folder_, searchPath, start_));
  // Registering ran the tool once. The check at start found the same command, so it neither
  // rewrote the entry nor ran the tool again. Removing the entry runs it a second time.
  ASSERT_EQ(started_.size(), 1u);  // the unchanged entry is not written again
  EXPECT_EQ(started_[0], (std::vector<std::string>{(root_ / "bin/update-desktop-database").string(), folder_}));

  ASSERT_TRUE(RegisterShellVerb(false, "/opt/tavrix/tavrix", folder_, searchPath, start_));
  EXPECT_FALSE(ReadShellVerbCommand(folder_));
  EXPECT_FALSE(CheckShellVerbAtStart("/opt/tavrix/tavrix", folder_, searchPath, start_));
  EXPECT_EQ(started_.size(), 2u);
}

TEST_F(ShellVerb, AMovedProgramRewritesTheEntryAtStart) {
  // With an empty search path the tool is never started, yet registration still succeeds.
  ASSERT_TRUE(RegisterShellVerb(true, "/old/place/tavrix", folder_, "", start_));
  EXPECT_TRUE(started_.empty());  // no update-desktop-database on the path
  EXPECT_TRUE(CheckShellVerbAtStart("/new/place/tavrix", folder_, "", start_));
  EXPECT_EQ(ReadShellVerbCommand(folder_), "\"/new/place/tavrix\" %f");
}

// % is doubled. $, ` and " each get a backslash that is itself written doubled, and a backslash
// becomes four. A path with a line break yields an empty command.
TEST(ShellVerbCommand, QuotesAndEscapesThePath) {
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/tavrix", R"("/usr/bin/tavrix" %f)"},
      {"/home/a b/tavrix", R"("/home/a b/tavrix" %f)"},
      {"/x/100%/t$x`y\"z", R"("/x/100%%/t\\$x\\`y\\"z" %f)"},
      {"/x/back\\slash", R"("/x/back\\\\slash" %f)"},
      {"/x/line\nbreak", ""},
  };
  for (const auto& [path, command] : cases) EXPECT_EQ(ShellVerbCommand(path), command) << path;
}

TEST_F(ShellVerb, AnEntryThatCannotBeWrittenIsReported) {
  std::ofstream(root_ / "file") << "x";
  // The folder path names a regular file, so writing the entry fails. A path with a line break is
  // refused and leaves no entry behind.
  EXPECT_FALSE(RegisterShellVerb(true, "/usr/bin/tavrix", (root_ / "file").string(), "", start_));
  EXPECT_FALSE(RegisterShellVerb(true, "/x/line\nbreak", folder_, "", start_));
  EXPECT_FALSE(ReadShellVerbCommand(folder_));
}

TEST(StartDetached, RunsAProgramWithoutAShell) {
  const test::TempFolder folder;
  const fs::path marker = folder.Dir() / "started";
  // The argument carries $(false) literally, and the file created under that exact name shows no
  // shell expanded it. A program that cannot be found is reported as a failure.
  ASSERT_TRUE(StartDetached({"touch", marker.string() + " $(false)"}));
  EXPECT_FALSE(StartDetached({"/nonexistent/program"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const fs::path created = marker.string() + " $(false)";
  while (!fs::exists(created) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(fs::exists(created));
}

}  // namespace
}  // namespace tavrix
