/*
 * Exercises the installer search. WalkSearchFolder reports file paths from a tree under a pair of
 * options and a stop flag. SearchList keeps the paths with a mark and a status each. Two probe
 * functions judge a file within a byte limit, and ScanSearchItems applies the probe to untested
 * items and reports each index and result through a callback. The results reach the list only
 * through SetResult, after which RecountInstallers and Untested reflect them. Fixtures build a
 * linked tree and a folder of crafted files, and a last test walks and scans copies of packed
 * samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "search/folder_walk.h"
#include "search/installer_probe.h"
#include "search/search_list.h"
#include "search/search_scan.h"
#include "support/pe_builder.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

namespace fs = std::filesystem;

class SearchTree : public ::testing::Test {
 protected:
  // Besides a hidden folder and a sibling "outside" folder, the tree gets links. out-link and
  // evil-file.exe lead out of the tree, loop and deep-link point back into folders it already
  // holds, and dangling.exe names a file that does not exist.
  void SetUp() override {
    for (const char* folder : {"tree/sub/deeper", "tree/.hidden", "outside"}) fs::create_directories(root_ / folder);
    for (const char* file : {"tree/setup.EXE", "tree/data-1.bin", "tree/readme.txt", "tree/sub/inner.exe",
                             "tree/sub/deeper/deep.bin", "tree/.hidden/hidden.exe", "outside/evil.exe"})
      testing::WriteBytes((root_ / file).string(), "x");
    fs::create_directory_symlink("../../outside", root_ / "tree/sub/out-link");
    fs::create_directory_symlink("..", root_ / "tree/sub/loop");
    fs::create_directory_symlink("sub/deeper", root_ / "tree/deep-link");
    fs::create_symlink("../outside/evil.exe", root_ / "tree/evil-file.exe");
    fs::create_symlink("missing.exe", root_ / "tree/dangling.exe");
  }

  // Only file names are kept and they are sorted, so the assertions ignore visit order and folder.
  // Each walk here must report that it completed.
  std::vector<std::string> Walk(FolderWalkOptions options) {
    std::atomic<bool> stop{false};
    std::vector<std::string> names;
    EXPECT_TRUE(WalkSearchFolder((root_ / "tree").string(), options, stop,
                                 [&](const std::string& path) { names.push_back(fs::path(path).filename()); }));
    std::sort(names.begin(), names.end());
    return names;
  }

  // temp_ is declared before root_ because members initialise in declaration order, and root_
  // reads temp_.Dir().
  tavrix::test::TempFolder temp_;
  fs::path root_ = temp_.Dir();
};

TEST_F(SearchTree, WalkFollowsLinksAndVisitsEachFolderOnce) {
  using Names = std::vector<std::string>;
  // Links lead out of the tree too (evil-file.exe, out-link/evil.exe); the links back into
  // walked folders (loop, deep-link) add nothing twice; the dangling link adds nothing.
  fs::create_directory_symlink("../tree", root_ / "outside/back");
  // With the first option set, subfolders are walked, including the hidden one and the folder
  // reached through out-link. That is why deep.bin, inner.exe, hidden.exe and evil.exe appear only
  // here.
  EXPECT_EQ(Walk({true, false}), (Names{"data-1.bin", "deep.bin", "evil-file.exe", "evil.exe", "hidden.exe",
                                        "inner.exe", "setup.EXE"}));
  // Without the first option only the tree's own files come back. readme.txt is still missing, so
  // by default .txt is left out while .bin and an upper-case .EXE are kept.
  EXPECT_EQ(Walk({false, false}), (Names{"data-1.bin", "evil-file.exe", "setup.EXE"}));
  // The second option lets readme.txt through as well.
  EXPECT_EQ(Walk({false, true}), (Names{"data-1.bin", "evil-file.exe", "readme.txt", "setup.EXE"}));
}

// The callback raises stop on the first file. Exactly one file is reported and the walk returns
// false, so the flag is checked before each further entry and a stopped walk reports that it did
// not finish.
TEST_F(SearchTree, StopEndsTheWalkBeforeTheNextEntry) {
  std::atomic<bool> stop{false};
  int found = 0;
  EXPECT_FALSE(WalkSearchFolder((root_ / "tree").string(), {true, true}, stop, [&](const std::string&) {
    ++found;
    stop = true;
  }));
  EXPECT_EQ(found, 1);
}

// Duplicates are compared by the exact path string, so a change of case makes a new item, and
// allowDuplicates turns the check off. An item splits into name and folder, the folder keeping its
// trailing slash, and starts with mark "?". Clear also forgets the paths, so the same path can be
// added again. The panel shows "-" when there is no count yet.
TEST(SearchList, DuplicatesAreKeptOutByExactPath) {
  SearchList list;
  EXPECT_TRUE(list.Add("/a/setup.exe"));
  EXPECT_FALSE(list.Add("/a/setup.exe"));
  EXPECT_TRUE(list.Add("/a/SETUP.exe"));
  list.allowDuplicates = true;
  EXPECT_TRUE(list.Add("/a/setup.exe"));
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_EQ(list.Items()[0].name, "setup.exe");
  EXPECT_EQ(list.Items()[0].folder, "/a/");
  EXPECT_EQ(list.Items()[0].mark, "?");
  list.Clear();
  EXPECT_TRUE(list.Items().empty());
  EXPECT_TRUE(list.Add("/a/setup.exe"));
  EXPECT_EQ(SearchPanelText("Total files:", std::nullopt), "Total files: -");
  EXPECT_EQ(SearchPanelText("Total files:", 1), "Total files: 1");
}

TEST(SearchList, SortsByNameOrMarkByteByByteKeepingTiesInOrder) {
  SearchList list;
  for (const char* path : {"/b/setup.exe", "/a/Setup.exe", "/c/setup.exe", "/a/apple.exe"}) list.Add(path);
  list.SetResult(0, true);
  list.SetResult(3, false);
  auto names = [&] {
    std::vector<std::string> out;
    for (const SearchItem& item : list.Items()) out.push_back(item.folder + item.name);
    return out;
  };
  list.Sort(0, false);  // capitals first; the two "setup.exe" keep their order
  EXPECT_EQ(names(), (std::vector<std::string>{"/a/Setup.exe", "/a/apple.exe", "/b/setup.exe", "/c/setup.exe"}));
  list.Sort(1, false);  // "+" < "?" < the en dash's first byte
  EXPECT_EQ(list.Items().front().mark, kMarkInstaller);
  EXPECT_EQ(list.Items().back().mark, kMarkNotInstaller);
  list.Sort(1, true);
  EXPECT_EQ(list.Items().front().mark, kMarkNotInstaller);
  // After sorting, Add still rejects a path already held.
  EXPECT_TRUE(list.Add("/a/apple.exe") == false);  // reordering keeps the duplicates rule
}

// Installers and other files in one folder, for the installer test and the scan.
class SearchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The signature goes at offset at, in a file of at + 16 bytes. With a limit of 100, offset 84
    // ends exactly at byte 100 and is found, while offset 85 ends one byte past the limit and is
    // not.
    auto withSignatureAt = [](std::size_t at) {
      std::string bytes(at + 16, 'x');
      bytes.replace(at, 16, "Inno Setup Setup");
      return bytes;
    };
    // The same PE whose comments mention the signature counts only under an .exe name. Other
    // comments, a file too short to hold the signature, and an empty file are not installers.
    files_ = {
        {"comments.exe", testing::BuildPeWithComments("Built with Inno Setup 5"), true},
        {"comments.bin", testing::BuildPeWithComments("Built with Inno Setup 5"), false},
        {"other.exe", testing::BuildPeWithComments("Some other tool"), false},
        {"last-place-0.bin", withSignatureAt(100 - 16), true},
        {"one-too-far-0.bin", withSignatureAt(100 - 15), false},
        {"tiny.exe", "Inno Setup", false},
        {"empty.exe", "", false},
    };
    for (const auto& file : files_) testing::WriteBytes((folder_ / file.name).string(), file.bytes);
  }

  // One crafted file: its name, its exact bytes and the result both probes are expected to give.
  struct File {
    std::string name, bytes;
    bool installer;
  };
  tavrix::test::TempFolder temp_;
  fs::path folder_ = temp_.Dir();
  std::vector<File> files_;
};

// Both functions give the expected result for each file at limit 100. A missing path and a folder
// give false rather than an error.
TEST_F(SearchFiles, ProbeAgreesWithTheIdentification) {
  for (const auto& file : files_) {
    const std::string path = (folder_ / file.name).string();
    EXPECT_EQ(ProbeInstaller(path, 100), file.installer) << file.name;
    EXPECT_EQ(IsInnoSetupInstaller(path, 100), file.installer) << file.name;
  }
  EXPECT_FALSE(ProbeInstaller((folder_ / "missing.exe").string(), 100));
  EXPECT_FALSE(ProbeInstaller(folder_.string(), 100));
}

// The scan runs on its own thread, and the callback raises stop after the third result, so
// finished becomes false. Results are only recorded on that thread and applied with SetResult
// after join. Items 0 to 2 are judged: one installer, item 2 marked not-installer, item 3 still
// "?", and Untested shrinks by three.
TEST_F(SearchFiles, ScanOnAThreadMarksItemsAndStopsBeforeTheNext) {
  SearchList list;
  for (const auto& file : files_) list.Add((folder_ / file.name).string());
  std::atomic<bool> stop{false};
  std::vector<std::pair<std::size_t, bool>> results;
  bool finished = true;
  std::thread scan([&] {
    finished = ScanSearchItems(list.Untested(), 100, stop, [&](std::size_t index, bool installer) {
      results.emplace_back(index, installer);
      if (results.size() == 3) stop = true;
    });
  });
  scan.join();
  EXPECT_FALSE(finished);
  for (const auto& [index, installer] : results) list.SetResult(index, installer);
  EXPECT_EQ(list.RecountInstallers(), 1);
  EXPECT_EQ(list.Items()[2].mark, kMarkNotInstaller);
  EXPECT_EQ(list.Items()[3].mark, "?");
  EXPECT_EQ(list.Untested().size(), files_.size() - 3);

  // A fresh, lowered flag lets the second scan finish the remaining items, which adds
  // last-place-0.bin as the second installer.
  ASSERT_TRUE(ScanSearchItems(list.Untested(), 100, std::atomic<bool>{false},
                              [&](std::size_t index, bool installer) { list.SetResult(index, installer); }));
  EXPECT_EQ(list.RecountInstallers(), 2);
}

// The third argument is true while the main window is busy. The untested item is still probed, its
// status set and installersFound raised, but the answer is Beep. Once free, the already tested
// installer opens without being counted again. other.exe is probed on opening, set to "no" and
// reported as unrecognised.
TEST_F(SearchFiles, OpeningTestsAnUntestedItemEvenWhileTheMainWindowIsBusy) {
  SearchList list;
  list.Add((folder_ / "comments.exe").string());
  list.Add((folder_ / "other.exe").string());
  EXPECT_EQ(OpenSearchItem(list, 0, true, 100), SearchOpenAction::Beep);
  EXPECT_EQ(list.Items()[0].status, "yes");
  EXPECT_EQ(list.installersFound, 1);
  EXPECT_EQ(OpenSearchItem(list, 0, false, 100), SearchOpenAction::OpenInstaller);
  EXPECT_EQ(list.installersFound, 1);
  EXPECT_EQ(OpenSearchItem(list, 1, false, 100), SearchOpenAction::OpenUnrecognised);
  EXPECT_EQ(list.Items()[1].status, "no");
}

}  // namespace
}  // namespace tavrix

namespace tavrix {
namespace {

// The packed sample installers, spread through a tree among other files, are all found.
TEST(SearchSamples, WalkAndScanFindEveryPackedInstaller) {
  const tavrix::test::TempFolder temp;
  const fs::path tree = temp.Dir();
  const std::pair<const char*, bool> samples[] = {{"demo.exe", true},     {"encrypted.exe", true},
                                                  {"bundle.exe", true},   {"split-0.bin", true},
                                                  {"split-1.bin", false}, {"split-2.bin", false}};
  // Each sample goes one level deeper than the one before, next to a 70000-byte notes.exe of
  // filler, giving six samples and six notes files.
  int depth = 0;
  fs::path folder = tree;
  for (const auto& [name, installer] : samples) {
    folder /= "level" + std::to_string(depth++);
    fs::create_directories(folder);
    fs::copy_file(fs::path(TAVRIX_SAMPLES_DIR) / name, folder / name);
    testing::WriteBytes((folder / "notes.exe").string(), std::string(70000, 'n'));
  }
  SearchList list;
  std::atomic<bool> stop{false};
  ASSERT_TRUE(WalkSearchFolder(tree.string(), {true, false}, stop, [&](const std::string& p) { list.Add(p); }));
  ASSERT_TRUE(ScanSearchItems(list.Untested(), kDefaultInnoDTCRBufferSize, stop,
                              [&](std::size_t index, bool installer) { list.SetResult(index, installer); }));
  // Twelve items: six samples and six notes files.
  EXPECT_EQ(list.Items().size(), 12u);
  for (const SearchItem& item : list.Items()) {
    bool expected = false;
    // Only a sample listed as an installer expects "yes". The later split parts and every
    // notes.exe expect "no".
    for (const auto& [name, installer] : samples) expected |= item.name == name && installer;
    EXPECT_EQ(item.status, expected ? "yes" : "no") << item.FullPath();
  }
}

}  // namespace
}  // namespace tavrix
