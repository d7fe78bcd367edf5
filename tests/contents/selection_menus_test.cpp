/*
 * Tests for the folder menu and the file-type menu. `Build` fixes the random prime so that item
 * names repeat from run to run. `Shape` flattens each menu item into a caption, its parent's index
 * and the path it selects. The tests cover merging, sorting, name hashing, deep and wide trees,
 * stopping, and how extensions are taken from file names.
 */
#include <gtest/gtest.h>

#include "contents/selection_menus.h"
#include "contents/type_icon_index.h"

using namespace tavrix;

namespace {

FolderMenu Build(const std::vector<std::string_view>& folders) {
  FolderMenuOptions options;
  // A fixed value in place of a random one, so the item names are the same on every run.
  options.randomPrime = [] { return 16777619u; };
  return BuildFolderMenu(folders, options);
}

// "caption<parent>:folder" per item, submenus marked with ">" instead of a folder.
std::vector<std::string> Shape(const FolderMenu& menu) {
  std::vector<std::string> shape;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const FolderMenuItem& item = menu.items[i];
    // `parent` is the index of the submenu item that holds this item, or -1 at the top level.
    // `FolderMenuPath` rebuilds the full folder an item selects.
    shape.push_back(item.caption + "<" + std::to_string(item.parent) + ":" +
                    (item.submenu ? ">" : FolderMenuPath(menu, static_cast<int>(i))));
  }
  return shape;
}

}  // namespace

TEST(FolderMenu, FolderWithSubfoldersGetsASubmenuAndASelectingSibling) {
  // The duplicate "{app}\b\" collapses into one item and the bare "\" adds none. "a" is sorted
  // before "b" although it came later in the input.
  const FolderMenu menu = Build({"{app}\\b\\", "{app}\\", "\\", "{app}\\a\\", "{app}\\b\\"});
  EXPECT_FALSE(menu.failed);
  EXPECT_EQ(Shape(menu), (std::vector<std::string>{"{app}<-1:>", "{app}<-1:{app}\\", "a<0:{app}\\a\\",
                                                   "b<0:{app}\\b\\"}));
  // The submenu item and its selecting sibling share one name stem and differ only in the "_b" and
  // "_p" suffixes.
  EXPECT_TRUE(menu.items[0].name.ends_with("_b"));
  EXPECT_TRUE(menu.items[1].name.ends_with("_p"));
  EXPECT_EQ(menu.items[0].name.substr(0, menu.items[0].name.size() - 2),
            menu.items[1].name.substr(0, menu.items[1].name.size() - 2));
}

TEST(FolderMenu, NamesCarryTheHashesOfTheRestAndTheComponent) {
  const FolderMenu menu = Build({"{app}\\bin\\"});
  ASSERT_EQ(menu.items.size(), 3u);
  // One folder gives three items: the "{app}" submenu, its selecting sibling, and "bin". Each name
  // hashes the path left after the component, then the component itself.
  EXPECT_EQ(menu.items[0].name,
            "r_dir_" + std::to_string(Fnv1a32("bin\\")) + "_" + std::to_string(Fnv1a32("{app}")) + "_b");
  // For "bin" nothing follows the component, so the first hash is the one of the empty string.
  EXPECT_EQ(menu.items[2].name, "r_dir_" + std::to_string(Fnv1a32("")) + "_" + std::to_string(Fnv1a32("bin")) + "_b");
  // These fixed values pin the hash, so the expected names above cannot drift unnoticed.
  EXPECT_EQ(Fnv1a32(""), 2166136261u);
  EXPECT_EQ(Fnv1a32("a"), 0xe40c292cu);
}

TEST(FolderMenu, MergesCaptionsRegardlessOfCaseAndCompletesMissingBackslashes) {
  const FolderMenu menu = Build({"{app}\\x", "{APP}\\y\\", "{tmp}\\"});
  // "{APP}" merges under the first spelling, "{app}". "x" gains its missing trailing backslash.
  // "{tmp}" has no subfolders, so it becomes one selecting item with no submenu.
  EXPECT_EQ(Shape(menu), (std::vector<std::string>{"{app}<-1:>", "{app}<-1:{app}\\", "x<0:{app}\\x\\",
                                                   "y<0:{app}\\y\\", "{tmp}<-1:{tmp}\\"}));
}

TEST(FolderMenu, LeafWhoseTwinInAnotherCaseHasSubfoldersStillSelectsItself) {
  const FolderMenu menu = Build({"{app}\\", "{APP}\\x\\"});
  EXPECT_EQ(Shape(menu), (std::vector<std::string>{"{app}<-1:>", "{app}<-1:{app}\\", "x<0:{app}\\x\\"}));
}

// Worked count: "{app}" with subfolders gives a submenu and a sibling (2 items), and the wide
// folders add 5000 leaves. In the deep chain each of the 4999 levels above the last gets a submenu
// and a sibling (9998 items), and the last level gets one leaf, making 2*5000-1.
TEST(FolderMenu, DeepAndWideFolderTreesBuildWithoutRecursion) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "d\\";
  std::vector<std::string> wide;
  for (int i = 0; i < 5000; ++i) wide.push_back("{app}\\f" + std::to_string(i) + "\\");
  std::vector<std::string_view> folders(wide.begin(), wide.end());
  folders.push_back(deep);
  const FolderMenu menu = Build(folders);
  EXPECT_FALSE(menu.failed);
  EXPECT_EQ(menu.items.size(), 2u + 5000u + (2u * 5000u - 1u));
}

TEST(TypeMenu, SortsExtensionsWithoutRegardToCase) {
  TypeIconIndex icons;
  for (const char* name : {"a.txt", "b.DLL", "README", "c.Bin", "d.txt"}) icons.IndexFor(name);
  // The five names carry four distinct extensions, because the two ".txt" files share one.
  // "README" gives the empty extension, which sorts first.
  const auto items = BuildTypeMenu(icons);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].caption, "");
  EXPECT_EQ(items[1].caption, ".bin");
  EXPECT_EQ(items[2].caption, ".dll");
  EXPECT_EQ(items[3].caption, ".txt");
  EXPECT_EQ(items[3].name, "r_type_3");
}

TEST(TypeIconIndex, ExtensionIsTakenAfterTheLastDot) {
  // The extension is taken from the last dot and lowered, so ".GZ" becomes ".gz".
  EXPECT_EQ(LowerExtension("archive.TAR.GZ"), ".gz");
  EXPECT_EQ(LowerExtension("noext"), "");
  // A name starting with a dot is all extension, and a trailing dot leaves the extension as ".".
  EXPECT_EQ(LowerExtension(".profile"), ".profile");
  EXPECT_EQ(LowerExtension("trailing."), ".");
}

// A Stop pressed while the window's events run between two folders ends the building there.
TEST(FolderMenu, StopBetweenFoldersEndsTheBuilding) {
  int folders = 0;
  FolderMenuOptions options;
  options.randomPrime = [] { return 16777619u; };
  options.perFolder = [&] { ++folders; };
  // Stop is asked for once the second folder's events have run.
  options.stopRequested = [&] { return folders == 2; };
  const FolderMenu menu = BuildFolderMenu({"{app}\\a\\", "{app}\\b\\", "{app}\\c\\", "{app}\\d\\"}, options);
  EXPECT_TRUE(menu.stopped);
  EXPECT_EQ(folders, 2);
  // The stop seen after the second folder's events keeps "b" out of the menu. Only "a" was added.
  EXPECT_EQ(Shape(menu), (std::vector<std::string>{"{app}<-1:>", "{app}<-1:{app}\\", "a<0:{app}\\a\\"}));
}
