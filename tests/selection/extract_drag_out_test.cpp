// What a drag out of the list offers, and the unpacker line that fills the staging folder.
#include <gtest/gtest.h>

#include "extract/drag_out.h"

using namespace tavrix;

namespace {

const std::string kStaging = "/w/DNDrop/";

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
  const FileList list = Rows({{"..\\", "evil.txt"}, {"{app}\\..\\..\\", "x"}, {"{app}\\", "a/../../b"}, {"{app}\\", "ok.txt"}});
  for (bool folders : {false, true}) {
    const DragOffer offer = DragOutOffer(list, {0, 1, 2, 3}, kStaging, folders);
    ASSERT_EQ(offer.paths.size(), 1u) << folders;
    EXPECT_EQ(offer.paths[0], folders ? kStaging + "{app}" : kStaging + "{app}/ok.txt");
    for (const std::string& folder : offer.folders) EXPECT_EQ(folder.rfind(kStaging, 0), 0u);
  }
}

TEST(DragOut, AltSwitchesTheDefaultMode) {
  EXPECT_FALSE(DragsFolders(false, false));
  EXPECT_TRUE(DragsFolders(true, false));
  EXPECT_TRUE(DragsFolders(false, true));
  EXPECT_FALSE(DragsFolders(true, true));
}

TEST(DragOut, CommandListAndCleanUp) {
  const FileList list = Rows({{"", "top.txt"}, {"{app}\\", "a.txt"}});
  EXPECT_EQ(DropListPaths(list, {0, 1}), (std::vector<std::string>{"top.txt", "{app}\\a.txt"}));

  EXPECT_TRUE(RemoveStagingAfter(DragResult::Move));
  EXPECT_TRUE(RemoveStagingAfter(DragResult::Cancel));
  EXPECT_FALSE(RemoveStagingAfter(DragResult::Copy));
  EXPECT_FALSE(RemoveStagingAfter(DragResult::Link));
}

}  // namespace
