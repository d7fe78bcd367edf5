/*
 * Checks the per-user work area in the temporary folder and the work folders made inside it. It
 * covers their names taken from the time, their 0700 mode, how symbolic links are treated when
 * folders are made and deleted, the failure path, the -WDir: parameter and the clean-up at close.
 * WorkFolderTest gives each test a fresh temporary folder and a fixed time. GivenWorkFolderTest
 * runs the clean-up of a given folder over a table of places inside and outside the area.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/startup.h"
#include "app/work_folder.h"
#include "support/port_recorders.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace tavrix;

namespace {

class WorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.empty());
    // tm_mon counts from 0 and tm_year from 1900, so these fields give the folder name
    // 05.03.24-09.07.03: the day first and a two-digit year.
    now_.tm_mday = 5;
    now_.tm_mon = 2;
    now_.tm_year = 124;
    now_.tm_hour = 9;
    now_.tm_min = 7;
    now_.tm_sec = 3;
  }

  // lstat reads a link's own mode without following it; masking with 07777 keeps the permission
  // bits and drops the file type.
  static mode_t Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  test::TempFolder folder_;
  // folder_ is declared first, so it already exists when temp_ is read from it.
  std::string temp_ = folder_.Path();
  std::tm now_{};
};

// Another user's folder of the same name can never lock this user out.
TEST(WorkArea, EachUserHasAnAreaOfTheirOwn) {
  // The area is the base plus "Tavrix-" and the effective user id, with no trailing slash.
  EXPECT_EQ(WorkArea("/tmp/"), "/tmp/Tavrix-" + std::to_string(geteuid()));
}

TEST_F(WorkFolderTest, SameSecondTwiceGivesTwoPrivateFolders) {
  const std::string first = CreateFreshWorkFolder(temp_, now_);
  const std::string second = CreateFreshWorkFolder(temp_, now_);
  EXPECT_EQ(first, WorkArea(temp_) + "/05.03.24-09.07.03/");
  // A second folder made in the same second gets the suffix -2 instead of reusing the first.
  EXPECT_EQ(second, WorkArea(temp_) + "/05.03.24-09.07.03-2/");
  EXPECT_EQ(Mode(WorkArea(temp_)), 0700u);
  EXPECT_EQ(Mode(first), 0700u);
  EXPECT_EQ(Mode(second), 0700u);
}

TEST_F(WorkFolderTest, PlantedLinksAreNeverFollowed) {
  const std::string elsewhere = temp_ + "elsewhere";
  fs::create_directory(elsewhere);
  // A link in place of the work folder's name: the name counts as taken.
  fs::create_directory(WorkArea(temp_));
  // A link holding the first folder's name makes CreateFreshWorkFolder choose -2 rather than write
  // through the link.
  fs::create_directory_symlink(elsewhere, WorkArea(temp_) + "/05.03.24-09.07.03");
  EXPECT_EQ(CreateFreshWorkFolder(temp_, now_), WorkArea(temp_) + "/05.03.24-09.07.03-2/");
  // A link in place of "Tavrix" itself: refused.
  fs::remove_all(WorkArea(temp_));
  fs::create_directory_symlink(elsewhere, WorkArea(temp_));
  std::string error;
  // With the area itself a link, the call returns an empty string and fills error, and nothing is
  // made in the link's target.
  EXPECT_EQ(CreateFreshWorkFolder(temp_, now_, &error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(WorkFolderTest, OpenTavrixFolderIsMadePrivateAgain) {
  fs::create_directory(WorkArea(temp_));
  // An area left open to everyone is accepted and its mode is set back to 0700.
  chmod((WorkArea(temp_)).c_str(), 0777);
  EXPECT_NE(CreateFreshWorkFolder(temp_, now_), "");
  EXPECT_EQ(Mode(WorkArea(temp_)), 0700u);
}

TEST_F(WorkFolderTest, FailureSetsBusyAndShowsMsg47) {
  AppState state;
  LanguageTexts texts;
  test::MessageRecorder messages;
  // A base folder that does not exist makes PrepareWorkFolder fail: BusyFlag is set, one error
  // message shows Msg47, and WorkFolder stays empty.
  EXPECT_FALSE(PrepareWorkFolder(state, temp_ + "missing/", now_, messages, texts));
  EXPECT_TRUE(state.BusyFlag);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts.Get("Msg47"));
  EXPECT_EQ(messages.shown[0].kind, MsgKind::Error);
  EXPECT_EQ(state.WorkFolder, "");
}

TEST_F(WorkFolderTest, WorkFolderParameterIsUsedAndNoFolderIsMade) {
  AppState state;
  LanguageTexts texts;
  test::MessageRecorder messages;
  // The -WDir: argument sits third, the only place it is read; the expected value gains a trailing
  // slash.
  ApplyWorkFolderParameter(ReadStartupParameters({"a.exe", "x", "-WDir:" + temp_ + "given"}),
                           state);
  EXPECT_EQ(state.WorkFolder, temp_ + "given/");  // names appended to it stay inside
  EXPECT_TRUE(PrepareWorkFolder(state, temp_, now_, messages, texts));
  EXPECT_EQ(state.WorkFolder, temp_ + "given/");
  // A given work folder is kept by PrepareWorkFolder, which then makes no area at all.
  EXPECT_FALSE(fs::exists(WorkArea(temp_)));
}

TEST_F(WorkFolderTest, CloseDeletesEverythingButWhatLinksPointTo) {
  AppState state;
  state.WorkFolder = CreateFreshWorkFolder(temp_, now_);
  const std::string outside = temp_ + "outside/";
  fs::create_directories(outside + "keep");
  std::ofstream(outside + "keep/file.txt") << "x";
  fs::create_directories(state.WorkFolder + "DNDrop/{app}/bin");
  std::ofstream(state.WorkFolder + "DNDrop/{app}/bin/tool.dll") << "x";
  std::ofstream(state.WorkFolder + "code.txt") << "x";
  std::ofstream(state.WorkFolder + "CompiledCode.bin") << "x";
  fs::create_directory_symlink(outside + "keep", state.WorkFolder + "DNDrop/link");
  fs::create_symlink(outside + "keep/file.txt", state.WorkFolder + "filelink");
  const std::string temporary = outside + "copy.tmp";
  std::ofstream(temporary) << "x";
  state.TemporaryFiles = {temporary};

  // Expected to remove the listed temporary file, the work folder and the area it leaves empty,
  // and to clear TemporaryFiles; the two links inside go without their targets being touched.
  DeleteWorkFiles(state, temp_);

  EXPECT_FALSE(fs::exists(temporary));
  // symlink_status also counts a dangling link, so the area must be gone in every form.
  EXPECT_FALSE(fs::exists(fs::symlink_status(WorkArea(temp_))));
  EXPECT_TRUE(fs::exists(outside + "keep/file.txt"));
  EXPECT_TRUE(state.TemporaryFiles.empty());
}

TEST_F(WorkFolderTest, CloseKeepsTavrixFolderOfOtherInstances) {
  AppState state;
  state.WorkFolder = CreateFreshWorkFolder(temp_, now_);
  const std::string other = CreateFreshWorkFolder(temp_, now_);
  DeleteWorkFiles(state, temp_);
  // The other folder keeps the area alive; only this instance's folder goes.
  EXPECT_FALSE(fs::exists(state.WorkFolder));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(WorkFolderTest, WorkFolderThatIsALinkLosesOnlyTheLink) {
  AppState state;
  fs::create_directory(temp_ + "real");
  std::ofstream(temp_ + "real/file") << "x";
  fs::create_directory(WorkArea(temp_));
  fs::create_directory_symlink(temp_ + "real", WorkArea(temp_) + "/link");
  state.WorkFolder = WorkArea(temp_) + "/link/";
  DeleteWorkFiles(state, temp_);
  // Only the link is removed; the folder it points to keeps its file.
  EXPECT_FALSE(fs::exists(fs::symlink_status(WorkArea(temp_) + "/link")));
  EXPECT_TRUE(fs::exists(temp_ + "real/file"));
}

// A "-WDir:" folder is deleted at close only inside the user's work area, so a
// mistyped parameter can never cost the user a folder.
struct GivenFolderCase {
  // AREA is replaced by WorkArea of an empty base, so the folder is built below temp_ inside the
  // area.
  const char* folder;  // relative to the temporary folder; AREA stands for the work area
  bool deleted;
};
class GivenWorkFolderTest : public WorkFolderTest,
                            public ::testing::WithParamInterface<GivenFolderCase> {};

TEST_P(GivenWorkFolderTest, DeletedOnlyInsideTheWorkArea) {
  fs::create_directories(WorkArea(temp_) + "/sibling");
  fs::create_directories(temp_ + "home/docs");
  // homelink lets one case reach the home folder through a link inside the area.
  fs::create_directory_symlink(temp_ + "home", WorkArea(temp_) + "/homelink");
  std::string relative = GetParam().folder;
  if (relative.starts_with("AREA")) relative.replace(0, 4, WorkArea(""));
  const std::string folder = temp_ + relative;
  fs::create_directories(folder);
  std::ofstream(folder + "/code.txt") << "mine";
  AppState state;
  // The first two arguments are empty so that -WDir: lands third, where it is read.
  ApplyWorkFolderParameter(ReadStartupParameters({"", "", "-WDir:" + folder}), state);
  DeleteWorkFiles(state, temp_);
  EXPECT_EQ(!fs::exists(folder + "/code.txt"), GetParam().deleted) << GetParam().folder;
  EXPECT_EQ(!fs::exists(folder), GetParam().deleted) << GetParam().folder;
  EXPECT_TRUE(fs::exists(temp_ + "home/docs"));
}

// Deleted: folders inside the area, nested ones too. Kept: folders outside, a path that leaves by
// "..", one reached through the link, and the area itself.
INSTANTIATE_TEST_SUITE_P(
    Folders, GivenWorkFolderTest,
    ::testing::Values(GivenFolderCase{"AREA/05.03.24-09.07.03", true},
                      GivenFolderCase{"AREA/TTO-parent/inner", true},
                      GivenFolderCase{"home", false},
                      GivenFolderCase{"home/docs", false},
                      GivenFolderCase{"AREA/../home", false},
                      GivenFolderCase{"AREA/homelink/docs", false},
                      GivenFolderCase{"AREA", false}));

}  // namespace
