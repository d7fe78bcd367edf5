/*
 * Tests FolderTree, built from a FileList of ten rows. For each chosen node, the rows that
 * ShownRows shows through the node's folder mask are checked against the tree's own Files and
 * Bytes, both with and without subfolders. Other tests check the captions of the top-level
 * folders, the parent and row links of each node, masks after a sort, and ShownRows mapping in
 * both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contents/file_list.h"
#include "contents/folder_tree.h"
#include "contents/shown_rows.h"
#include "settings/language_texts.h"

using namespace tavrix;

namespace {

// Sizes 1, 2, 4 ... so that every byte total names its files.
class FolderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::pair<const char*, const char*> rows[] = {
        {"{app}\\", "main.exe"},         {"{app}\\bin\\", "a.dll"},     {"{tmp}\\", "helper.dll"},
        {"{app}\\bin\\x64\\", "b.dll"},  {"\\", "install_script.iss"},  {"embedded\\", "English.isl"},
        {"{cf}\\Demo\\", "shared.dat"},  {"{app}\\bin\\", "c.dll"},     {"{weird}\\", "x.txt"},
        {"{app}\\Bin\\", "upper.dll"}};
    std::uint64_t bytes = 1;
    for (const auto& [folder, name] : rows) {
      list.Add(folder, name, bytes, 0, BundledState::No, -1);
      bytes *= 2;
    }
    // Build reads the list as it stands, so it must run after the last Add.
    tree.Build(list);
  }

  // The names of the rows a node shows, in list order.
  std::vector<std::string> Shown(const std::string& path, bool withSubfolders) {
    // An empty path stands for the root. Find returns FolderNode::kNone for an unknown path, and
    // the check reports that path.
    const std::size_t node = path.empty() ? FolderTree::kRoot : tree.Find(path);
    EXPECT_NE(node, FolderNode::kNone) << path;
    // OfFolders keeps the rows whose folder is set in the mask, and ListRow maps each shown row
    // back to its list row.
    const ShownRows shown = ShownRows::OfFolders(list, tree.FolderMask(node, withSubfolders));
    std::vector<std::string> names;
    for (std::size_t row = 0; row < shown.Count(); ++row) names.emplace_back(list.Name(shown.ListRow(row)));
    return names;
  }

  FileList list;
  FolderTree tree;
};

}  // namespace

TEST_F(FolderTreeTest, FoldersFilesAndBytesOfEachChoice) {
  struct Case {
    std::string path;
    bool withSubfolders;
    std::vector<std::string> names;
    std::uint64_t bytes;
  } cases[] = {
      {"", false, {"main.exe", "a.dll", "helper.dll", "b.dll", "install_script.iss", "English.isl", "shared.dat",
                   "c.dll", "x.txt", "upper.dll"}, 1023},  // the root shows every file either way
      {"{app}\\", true, {"main.exe", "a.dll", "b.dll", "c.dll", "upper.dll"}, 1 + 2 + 8 + 128 + 512},
      {"{app}\\", false, {"main.exe"}, 1},
      {"{app}\\bin\\", true, {"a.dll", "b.dll", "c.dll"}, 2 + 8 + 128},
      {"{app}\\bin\\", false, {"a.dll", "c.dll"}, 2 + 128},
      {"{app}\\Bin\\", true, {"upper.dll"}, 512},  // letter case makes another folder
      {"{cf}\\", false, {}, 0},                    // a folder with folders only
      {"{cf}\\", true, {"shared.dat"}, 64},
      {"embedded\\", true, {"English.isl"}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.withSubfolders ? " with subfolders" : ""));
    EXPECT_EQ(Shown(c.path, c.withSubfolders), c.names);
    const std::size_t node = c.path.empty() ? FolderTree::kRoot : tree.Find(c.path);
    EXPECT_EQ(tree.Files(node, c.withSubfolders), c.names.size());
    EXPECT_EQ(tree.Bytes(node, c.withSubfolders), c.bytes);
  }
}

TEST_F(FolderTreeTest, TopNodesAreTheConstantsWithReadableNames) {
  LanguageTexts texts;
  std::vector<std::string> top;
  // FolderCaption gives known folders a readable name from LanguageTexts. An unrecognised one such
  // as "{weird}" keeps its own text.
  for (std::size_t child : tree.Node(FolderTree::kRoot).children) top.push_back(FolderCaption(tree, child, texts));
  // Ordered by name; the top level's own file ("\") belongs to the root.
  EXPECT_EQ(top, (std::vector<std::string>{"Files inside the setup (embedded)", "Application folder ({app})",
                                           "Common Files ({cf})", "Temporary files ({tmp})", "{weird}"}));
  EXPECT_EQ(FolderCaption(tree, FolderTree::kRoot, texts), "All files");
  EXPECT_EQ(FolderCaption(tree, tree.Find("{app}\\bin\\"), texts), "bin");
  // Every node's row is its place among its parent's children.
  for (std::size_t i = 1; i < tree.NodeCount(); ++i) {
    const FolderNode& node = tree.Node(i);
    EXPECT_EQ(tree.Node(node.parent).children[node.row], i) << node.path;
  }
}

TEST_F(FolderTreeTest, AFolderKeepsItsRowsWhenTheListIsSorted) {
  // Sorting reorders the list rows, but the mask selects by folder, so the bin rows come back in
  // the new descending name order.
  list.SortBy(ColumnName, false);
  EXPECT_EQ(Shown("{app}\\bin\\", true), (std::vector<std::string>{"c.dll", "b.dll", "a.dll"}));
}

TEST(ShownRows, MapsBothWays) {
  FileList list;
  for (const char* folder : {"{app}\\", "{tmp}\\", "{app}\\", "{tmp}\\"}) list.Add(folder, "f", 1, 0, BundledState::No, -1);
  // The mask's second entry selects {tmp}, the folder of rows 1 and 3. List row 3 becomes shown
  // row 1, and hidden row 2 has no shown row.
  const ShownRows tmp = ShownRows::OfFolders(list, {0, 1});
  ASSERT_EQ(tmp.Count(), 2u);
  EXPECT_EQ(tmp.ListRow(1), 3u);
  EXPECT_EQ(tmp.ShownRow(3), 1u);
  EXPECT_EQ(tmp.ShownRow(2), std::nullopt);
  // All(4) maps each row to itself. Row 4 is past the end, so it has no shown row.
  const ShownRows all = ShownRows::All(4);
  EXPECT_EQ(all.ListRow(2), 2u);
  EXPECT_EQ(all.ShownRow(4), std::nullopt);
}
