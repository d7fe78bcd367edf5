// The folder tree beside the list: a folder chosen in it is what the list shows, and what
// select all, Extract selected and the keys work on; Extract all still takes everything.
#include <QItemSelectionModel>
#include <algorithm>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include "app/ui/folder_tree_commands.h"
#include "app/ui/list_search_commands.h"
#include "app/ui/list_selection.h"
#include "app/ui/window_services.h"
#include "contents/file_list.h"
#include "contents/ui/file_list_model.h"
#include "contents/ui/folder_filter_model.h"
#include "contents/ui/folder_tree_model.h"
#include "extract_window_fixture.h"
#include "settings/language_texts.h"

namespace tavrix::test {
namespace {

class FolderTreeWindow : public ExtractWindowTest {
 protected:
  ui::FolderTreeModel& Tree() { return *qobject_cast<ui::FolderTreeModel*>(window_->FolderView()->model()); }
  std::size_t Current() { return Tree().NodeOf(window_->FolderView()->currentIndex()); }
  void Choose(const std::string& path) {
    const std::size_t node = Tree().Tree().Find(path);
    ASSERT_NE(node, FolderNode::kNone) << path;
    window_->FolderTree().Choose(node);
  }
  int ShownRows() { return window_->ListView()->model()->rowCount(); }
  // The folders and names of the entries the window's commands take as selected.
  std::vector<std::string> SelectedEntries() {
    std::vector<std::string> paths;
    for (std::size_t row : window_->Services().selection.Rows()) paths.push_back(window_->Files().Path(row));
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(FolderTreeWindow, AChosenFolderIsWhatTheSelectionAndExtractSelectedTake) {
  ui::MainWindow& w = StartOn(kDemo);
  const int all = static_cast<int>(w.Files().Count());
  // The flat list is the default; F9 shows the tree, built with every file under its root.
  EXPECT_FALSE(w.Menus().folderTree->isChecked());
  EXPECT_TRUE(w.FolderView()->isHidden());
  w.ListView()->setFocus();
  QTest::keyClick(w.ListView(), Qt::Key_F9);
  ASSERT_TRUE(w.Menus().folderTree->isChecked());
  EXPECT_FALSE(w.FolderView()->isHidden());
  EXPECT_EQ(Current(), FolderTree::kRoot);
  EXPECT_EQ(Tree().index(0, ui::FolderTreeModel::ColumnFiles).data().toInt(), all);

  Choose("{app}\\docs\\");
  EXPECT_EQ(ShownRows(), 2);
  QTest::keyClick(w.ListView(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(w.ListView()->selectionModel()->selectedRows().size(), 2);
  EXPECT_EQ(SelectedEntries(), (std::vector<std::string>{"{app}\\docs\\license.txt", "{app}\\docs\\manual.txt"}));
  ASSERT_TRUE(ExtractWithButton([&] { Control<QRadioButton>("RadioButton2")->setChecked(true); }));
  std::vector<std::string> written;
  for (const auto& [path, bytes] : FilesBelow(out_)) written.push_back(path);
  EXPECT_EQ(written, (std::vector<std::string>{"{app}/docs/license.txt", "{app}/docs/manual.txt"}));

  // The list search finds among the rows shown only.
  w.Menus().toggleSearchBar->trigger();
  for (const auto& [phrase, found] : std::vector<std::pair<QString, std::vector<std::string>>>{
           {"manual", {"{app}\\docs\\manual.txt"}}, {"dll", {}}}) {
    w.SearchBox()->setText(phrase);
    w.ListSearch().FindInFileList(false);
    EXPECT_EQ(SelectedEntries(), found) << phrase.toStdString();
  }

  // Extract all takes the whole installer whatever the list shows.
  fs::remove_all(out_);
  ASSERT_TRUE(ExtractWithButton([&] { Control<QRadioButton>("RadioButton1")->setChecked(true); }));
  EXPECT_EQ(FilesBelow(out_).size(), 11u);  // with install_script.iss
}

TEST_F(FolderTreeWindow, KeysGoUpAndTheChoiceFollowsSubfoldersAndTheTreesPlace) {
  ui::MainWindow& w = StartOn(kDemo);
  const int all = static_cast<int>(w.Files().Count());
  w.Menus().folderTree->trigger();
  Choose("{app}\\docs\\");
  w.Model()->ClickColumn(ColumnName);  // a sort keeps the folder's rows
  EXPECT_EQ(ShownRows(), 2);
  w.ListView()->setFocus();
  QTest::keyClick(w.ListView(), Qt::Key_Backspace);
  EXPECT_EQ(Current(), Tree().Tree().Find("{app}\\"));
  EXPECT_EQ(ShownRows(), 7);  // with the files of {app}\docs\ by default
  w.Menus().includeSubfolders->trigger();
  EXPECT_EQ(ShownRows(), 5);
  EXPECT_EQ(Tree().IndexOf(Current()).siblingAtColumn(ui::FolderTreeModel::ColumnFiles).data().toInt(), 5);

  // In the search box Backspace edits the text.
  w.Menus().toggleSearchBar->trigger();
  w.SearchBox()->setText("ab");
  w.SearchBox()->setFocus();
  QTest::keyClick(w.SearchBox(), Qt::Key_Backspace);
  EXPECT_EQ(w.SearchBox()->text(), "a");
  EXPECT_EQ(Current(), Tree().Tree().Find("{app}\\"));

  w.FolderView()->setFocus();
  QTest::keyClick(w.FolderView(), Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Current(), FolderTree::kRoot);
  EXPECT_EQ(ShownRows(), all);
  EXPECT_FALSE(w.FolderTree().GoUp());  // nothing above "All files"

  // Hiding the tree gives the flat list back.
  Choose("{sys}\\");
  EXPECT_EQ(ShownRows(), 1);
  w.Menus().folderTree->trigger();
  EXPECT_EQ(ShownRows(), all);
}

// The list's context menu offers its selection commands only where the list shows rows: a
// folder that holds only folders shows none without its subfolders.
TEST_F(FolderTreeWindow, SelectionCommandsNeedRowsShown) {
  ui::MainWindow& w = StartOn(kDemo);
  w.Menus().folderTree->trigger();
  w.Menus().includeSubfolders->trigger();  // off
  for (const auto& [folder, rows] : std::vector<std::pair<std::string, int>>{{"{cf}\\", 0}, {"{sys}\\", 1}}) {
    Choose(folder);
    ASSERT_EQ(ShownRows(), rows) << folder;
    emit w.ListView()->customContextMenuRequested(QPoint(5, 5));
    for (QAction* a : {w.Menus().selectAll, w.Menus().invertSelection, w.Menus().selectByType})
      EXPECT_EQ(a->isEnabled(), rows > 0) << folder << " " << a->text().toStdString();
    w.Menus().contextMenu->close();
  }
}

TEST_F(FolderTreeWindow, TabGoesBetweenTheTreeAndTheList) {
  ui::MainWindow& w = StartOn(kDemo);
  w.Menus().folderTree->trigger();
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); }));
  w.FolderView()->setFocus();
  ASSERT_TRUE(WaitFor([&] { return w.FolderView()->hasFocus(); }));
  QTest::keyClick(w.FolderView(), Qt::Key_Tab);
  EXPECT_TRUE(w.ListView()->hasFocus());
  QTest::keyClick(w.ListView(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(w.FolderView()->hasFocus());
}

TEST_F(FolderTreeWindow, ANewListingRebuildsTheTreeAndShowsEveryFile) {
  ui::MainWindow& w = StartOn(kDemo);
  w.Menus().folderTree->trigger();
  Choose("{sys}\\");
  ASSERT_EQ(ShownRows(), 1);
  w.OpenFile(kDemo);
  ASSERT_TRUE(WaitFor([&] { return !w.JobRunning() && !w.State().BusyFlag; }));
  EXPECT_EQ(ShownRows(), static_cast<int>(w.Files().Count()));
  EXPECT_EQ(Current(), FolderTree::kRoot);
  EXPECT_EQ(Tree().index(0, ui::FolderTreeModel::ColumnFiles).data().toInt(), static_cast<int>(w.Files().Count()));
}

TEST_F(FolderTreeWindow, TheTreeAndItsChoiceAreRemembered) {
  {
    ui::MainWindow& w = MakeWindow(WindowSetup(messages_));
    w.Menus().folderTree->trigger();
    w.Menus().includeSubfolders->trigger();
    w.close();
  }
  ui::MainWindow& w = MakeWindow(WindowSetup(messages_));
  EXPECT_TRUE(w.Menus().folderTree->isChecked());
  EXPECT_FALSE(w.FolderView()->isHidden());
  EXPECT_FALSE(w.Menus().includeSubfolders->isChecked());
}

TEST(FolderTreeModel, AListWithoutEntriesGivesAnEmptyTree) {
  FileList list;
  LanguageTexts texts;
  ui::FolderTreeModel model(list, texts);
  model.Rebuild();
  EXPECT_EQ(model.rowCount(), 0);
  list.Add("{app}\\", "a.txt", 1, 0, BundledState::No, -1);
  model.Rebuild();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.index(0, 0).data().toString(), "All files");
  EXPECT_EQ(model.index(0, 0, model.index(0, 0)).data().toString(), "Application folder ({app})");
}

}  // namespace
}  // namespace tavrix::test
