// What a drag out of the list offers, and the unpacker line that fills the staging folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "extract/drag_out.h"
#include "support/temp_folder.h"

using namespace tavrix;

namespace {

// Staging root for the offer tests. Nothing is created here; each expected path is this prefix
// plus the entry path, with backslashes turned into slashes.
const std::string kStaging = "/w/DNDrop/";

// Every row gets the same values for the other Add arguments, so a row's position in the vector is
// its index in the list, and the selections below are just those positions.
FileList Rows(const std::vector<std::pair<const char*, const char*>>& rows) {
  FileList list;
  for (const auto& [folder, name] : rows) list.Add(folder, name, 1, 0, BundledState::No, -1);
  return list;
}

TEST(DragOut, FilesAndFoldersOfferTopLevelItemsOnce) {
  const FileList list = Rows({{"", "setup.ini"},
                              {"{app}\\", "a.txt"},
                              {"{app}\\docs\\", "b.txt"},
                              {"{app}\\docs\\deep\\", "c.txt"},
                              {"{sys}\\", "d.dll"}});
  const DragOffer offer = DragOutOffer(list, {0, 1, 2, 3, 4}, kStaging, true);
  EXPECT_EQ(offer.paths, (std::vector<std::string>{kStaging + "setup.ini", kStaging + "{app}", kStaging + "{sys}"}));
  EXPECT_TRUE(offer.folders.empty());
}

TEST(DragOut, FilesOnlyOfferEachFileWithItsFolderMade) {
  const FileList list = Rows({{"", "setup.ini"}, {"{app}\\docs\\", "b.txt"}, {"{app}\\docs\\", "c.txt"}});
  const DragOffer offer = DragOutOffer(list, {0, 1, 2}, kStaging, false);
  EXPECT_EQ(offer.paths, (std::vector<std::string>{kStaging + "setup.ini", kStaging + "{app}/docs/b.txt",
                                                   kStaging + "{app}/docs/c.txt"}));
  EXPECT_EQ(offer.folders, (std::vector<std::string>{kStaging + "{app}/docs"}));
}

TEST(DragOut, NamesThatLeaveTheStagingFolderAreNotOffered) {
  // Rows 0 to 2 climb out of the staging folder, through .. in the folder or in the name. Only row
  // 3 stays inside, so in both modes it is the only offer.
  const FileList list = Rows({{"..\\", "evil.txt"}, {"{app}\\..\\..\\", "x"}, {"{app}\\", "a/../../b"}, {"{app}\\", "ok.txt"}});
  for (bool folders : {false, true}) {
    const DragOffer offer = DragOutOffer(list, {0, 1, 2, 3}, kStaging, folders);
    ASSERT_EQ(offer.paths.size(), 1u) << folders;
    EXPECT_EQ(offer.paths[0], folders ? kStaging + "{app}" : kStaging + "{app}/ok.txt");
    // A folder to make must also start with the staging prefix; rfind at position 0 is a prefix
    // test.
    for (const std::string& folder : offer.folders) EXPECT_EQ(folder.rfind(kStaging, 0), 0u);
  }
}

TEST(DragOut, AltSwitchesTheDefaultMode) {
  // Either flag alone turns folder mode on and both together turn it off, so the second flag flips
  // whatever the first one would choose.
  EXPECT_FALSE(DragsFolders(false, false));
  EXPECT_TRUE(DragsFolders(true, false));
  EXPECT_TRUE(DragsFolders(false, true));
  EXPECT_FALSE(DragsFolders(true, true));
}

TEST(DragOut, CommandListAndCleanUp) {
  const FileList list = Rows({{"", "top.txt"}, {"{app}\\", "a.txt"}});
  // For the unpacker the entries keep their listed form, folder and name joined, so a top-level
  // row is just its name.
  EXPECT_EQ(DropListPaths(list, {0, 1}), (std::vector<std::string>{"top.txt", "{app}\\a.txt"}));

  // The staging folder is removed after a move or a cancel and kept after a copy or a link.
  EXPECT_TRUE(RemoveStagingAfter(DragResult::Move));
  EXPECT_TRUE(RemoveStagingAfter(DragResult::Cancel));
  EXPECT_FALSE(RemoveStagingAfter(DragResult::Copy));
  EXPECT_FALSE(RemoveStagingAfter(DragResult::Link));
}

// Every dragged file the target did not get is named: those the unpacker never produced,
// all of them after the target asked and gave up, and after a move those it left behind.
TEST(DragOut, UndeliveredFilesAreTheOnesTheTargetDidNotGet) {
  // Each case clears the staging folder below, so this folder only provides a real place on disk
  // where files can be left behind.
  tavrix::test::TempFolder temp;
  const std::string staging = temp.Path() + "DNDrop/";
  const FileList list = Rows({{"{app}\\", "a.txt"}, {"{app}\\", "b.txt"}});
  const std::vector<DroppedFile> files = DroppedFiles(list, {0, 1}, staging);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].entry, "{app}\\b.txt");
  // Each DroppedFile pairs the listed entry with its staged path, which uses slashes under the
  // staging folder.
  EXPECT_EQ(files[1].staged, staging + "{app}/b.txt");
  using Entries = std::vector<std::string>;
  const Entries both = {"{app}\\a.txt", "{app}\\b.txt"};
  struct Case {
    const char* name;
    DragResult result;
    bool asked;
    Entries produced;  // entries the run wrote
    Entries left;      // entries still in the staging folder at the drag's end
    Entries undelivered;
  };
  // produced lists the entries the run reported and left lists the files written to disk before
  // the check. For example, in "moved, one left behind" both files were produced but b.txt is
  // still on disk after a move, so b.txt is the only one undelivered.
  const Case cases[] = {
      {"cancelled before asking", DragResult::Cancel, false, {}, {}, {}},
      {"dropped without asking", DragResult::Copy, false, {}, {}, both},
      {"moved", DragResult::Move, true, both, {}, {}},
      {"copied", DragResult::Copy, true, both, both, {}},
      {"run failed on one", DragResult::Move, true, {"{app}\\a.txt"}, {}, {"{app}\\b.txt"}},
      {"run failed on one, copied", DragResult::Copy, true, {"{app}\\a.txt"}, {"{app}\\a.txt"}, {"{app}\\b.txt"}},
      {"asked, then cancelled", DragResult::Cancel, true, both, both, both},
      {"moved, one left behind", DragResult::Move, true, both, {"{app}\\b.txt"}, {"{app}\\b.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting each case from an empty folder keeps files written by one case from counting as
    // left behind in the next.
    std::filesystem::remove_all(staging);
    std::vector<std::string> produced;
    for (const DroppedFile& file : files) {
      const auto has = [&](const Entries& entries) {
        return std::find(entries.begin(), entries.end(), file.entry) != entries.end();
      };
      // UndeliveredFiles receives produced files as staged paths, not as entries, so the test
      // converts them here.
      if (has(c.produced)) produced.push_back(file.staged);
      if (has(c.left)) tavrix::test::WriteFile(file.staged, "x");
    }
    EXPECT_EQ(UndeliveredFiles(c.result, c.asked, files, produced), c.undelivered);
  }
}

}  // namespace
