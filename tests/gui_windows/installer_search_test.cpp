// The installer search window: folders with and without subfolders, the scan and its
// marks, opening a found installer, Stop in the middle of a scan, drops.
#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "search/ui/search_window.h"
#include "windows_fixture.h"

namespace fs = std::filesystem;

namespace tavrix::test {
namespace {

class InstallerSearchTest : public WindowsTest {
 protected:
  // root/setup.EXE and root/sub/inner.exe are installers; data-1.bin and sub/other.exe
  // are not; readme.txt is no candidate.
  std::string MakeTree() {
    const fs::path root = temp_ + "tree";
    fs::create_directories(root / "sub");
    // Both installers are byte copies of kDemo; setup.EXE keeps its capital extension and is still
    // taken as a candidate, as the count of two in the first test shows.
    fs::copy_file(kDemo, root / "setup.EXE");
    fs::copy_file(kDemo, root / "sub" / "inner.exe");
    // data-1.bin is taken as a candidate (it is in the count of two below) but holds text, so the
    // scan marks it not an installer.
    std::ofstream(root / "data-1.bin") << "slice data";
    std::ofstream(root / "readme.txt") << "text";
    // other.exe starts with "MZ" but holds no installer, so it is listed and then marked not an
    // installer.
    std::ofstream(root / "sub" / "other.exe") << "MZ not an installer";
    return root.string();
  }

  // Replaces the window's folder dialog with a stub that returns folder, so later AddFolders calls
  // read that folder with no user input; call it before AddFolders.
  ui::InstallerSearchWindow* Open(ui::MainWindow& w, const std::string& folder) {
    w.Menus().findInstallers->trigger();
    ui::InstallerSearchWindow* search = w.Windows()->Search();
    // folder is captured by value because the stub runs after Open has returned.
    search->SetFolderDialog([folder](const QString&) { return QString::fromStdString(folder); });
    return search;
  }

  // Gives "absent" when no item has that name, so a missing file can be told apart from any real
  // mark.
  static std::string MarkOf(const ui::InstallerSearchWindow* search, const std::string& name) {
    for (const SearchItem& item : search->List().Items())
      if (item.name == name) return item.mark;
    return "absent";
  }
};

// One window runs the whole flow in order: a flat add, a recursive add over the same folder, a
// scan, opening one result, then closing to write the settings.
TEST_F(InstallerSearchTest, FolderScanMarksInstallersAndOpensOne) {
  ui::MainWindow& w = Make();
  w.Start({});
  const std::string root = MakeTree();
  ui::InstallerSearchWindow* search = Open(w, root);
  ASSERT_TRUE(search->isVisible());
  EXPECT_EQ(search->objectName(), "TForm5");
  // "-" stands for an empty list, not a count of zero.
  EXPECT_EQ(search->PanelText(0).toStdString(), "Total files: -");  // nothing added yet

  // AddFolders fills the list in the background, so every check waits for Busy() to clear first.
  search->AddFolders();
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  // readme.txt is not counted, and sub/ is not read while the subfolders option is off.
  EXPECT_EQ(search->List().Items().size(), 2u);  // subfolders off: setup.EXE, data-1.bin
  EXPECT_EQ(search->PanelText(0).toStdString(), "Total files: 2");

  // The option is found by its object name and set directly, as the menu item would set it.
  search->findChild<QAction*>("Processsubfolders1")->setChecked(true);
  search->AddFolders();
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  // 2 + 2: sub/ adds inner.exe and other.exe, and the root's two files are matched against the
  // list and skipped.
  EXPECT_EQ(search->List().Items().size(), 4u);  // the two already listed are not repeated

  search->StartScan();
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  EXPECT_EQ(MarkOf(search, "setup.EXE"), kMarkInstaller);
  EXPECT_EQ(MarkOf(search, "inner.exe"), kMarkInstaller);
  EXPECT_EQ(MarkOf(search, "data-1.bin"), kMarkNotInstaller);
  EXPECT_EQ(MarkOf(search, "other.exe"), kMarkNotInstaller);
  // Panel 1 counts only items marked as installers, here the two demo copies.
  EXPECT_EQ(search->PanelText(1).toStdString(), "Inno Setup installers: 2");

  // OpenItem takes a list index, so the index is looked up by name; it stays -1 if the name is
  // missing.
  int inner = -1;
  for (std::size_t i = 0; i < search->List().Items().size(); ++i)
    if (search->List().Items()[i].name == "inner.exe") inner = static_cast<int>(i);
  search->OpenItem(inner);
  const std::string innerPath = root + "/sub/inner.exe";
  // Opening an item loads it into the main window; the wait ends only when that path is loaded and
  // the main window is no longer busy.
  ASSERT_TRUE(WaitFor([&] { return w.State().LoadedInstaller == innerPath && !w.State().BusyFlag; }));
  EXPECT_GT(w.Files().Count(), 0u);
  EXPECT_TRUE(messages_.shown.empty());

  search->close();
  // Closing writes both options; the folder is stored with a trailing slash.
  EXPECT_EQ(Settings().ReadSetting("Options", "InnoRsrchProcessSubFolders", ""), "1");
  EXPECT_EQ(Settings().ReadSetting("Options", "InnoRsrchLastDir1", ""), root + "/");
}

// A dropped file goes in unmarked, and the scan only starts when the item is opened.
TEST_F(InstallerSearchTest, UnrecognisedItemGoesThroughTheGate) {
  ui::MainWindow& w = Make();
  w.Start({});
  const std::string root = MakeTree();
  ui::InstallerSearchWindow* search = Open(w, root);
  search->AddDropped({root + "/sub/other.exe"});
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  search->OpenItem(0);  // untested: tested now, found wanting, handed to the gate
  EXPECT_EQ(search->List().Items()[0].mark, kMarkNotInstaller);
  // The refusal message appears later, so the test waits for it before comparing the text.
  ASSERT_TRUE(WaitFor([&] { return !messages_.shown.empty(); }));
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg48"));
  EXPECT_TRUE(w.State().LoadedInstaller.empty());
}

// 3000 files make the scan long enough for Stop to land in the middle of it.
TEST_F(InstallerSearchTest, StopEndsAScanAtOnceAndClearWaits) {
  ui::MainWindow& w = Make();
  w.Start({});
  const fs::path many = temp_ + "many";
  fs::create_directories(many);
  // Each file holds only "MZ", so none can be marked an installer.
  for (int i = 0; i < 3000; ++i) std::ofstream(many / ("file" + std::to_string(i) + ".exe")) << "MZ";
  ui::InstallerSearchWindow* search = Open(w, many.string());
  search->AddFolders();
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  ASSERT_EQ(search->List().Items().size(), 3000u);

  search->StartScan();
  // StartScan returns at once with the scan still running, which is what lets ClearList and Stop
  // be tried mid-scan.
  ASSERT_TRUE(search->Busy());
  search->ClearList();  // ignored while busy
  EXPECT_EQ(search->List().Items().size(), 3000u);
  search->Stop();
  // The 2000 ms limit checks that Stop takes effect quickly rather than after the whole list has
  // been scanned.
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }, 2000));
  std::size_t untested = 0;
  // Adding the bool gives 0 or 1 per item; any item left untested shows that the scan stopped
  // early.
  for (const SearchItem& item : search->List().Items()) untested += item.mark == kMarkUntested;
  EXPECT_GT(untested, 0u);
  // Zero whether or not the scan was stopped, since no file here is an installer.
  EXPECT_EQ(search->PanelText(1).toStdString(), "Inno Setup installers: 0");

  // Once the scan has stopped, ClearList empties the list and the panel goes back to "-".
  search->ClearList();
  EXPECT_TRUE(search->List().Items().empty());
  EXPECT_EQ(search->PanelText(0).toStdString(), "Total files: -");
}

TEST_F(InstallerSearchTest, SeveralFilesDroppedOnTheMainWindowGoToTheSearch) {
  ui::MainWindow& w = Make();
  w.Start({});
  const std::string root = MakeTree();
  // Dropping more than one path on the main window sends them to the search window; the sub folder
  // brings inner.exe and other.exe, and setup.EXE makes three.
  w.DropFiles({root + "/setup.EXE", root + "/readme.txt", root + "/sub"});
  ui::InstallerSearchWindow* search = w.Windows()->Search();
  ASSERT_TRUE(search->isVisible());
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  // readme.txt is no candidate; the folder's files come in with it.
  EXPECT_EQ(search->List().Items().size(), 3u);
  EXPECT_EQ(MarkOf(search, "readme.txt"), "absent");
}

TEST_F(InstallerSearchTest, AddFilesTakesCandidatesOnceUnlessDuplicatesAreAllowed) {
  ui::MainWindow& w = Make();
  w.Start({});
  const std::string root = MakeTree();
  ui::InstallerSearchWindow* search = Open(w, root);
  QString filter;
  const QStringList chosen = {QString::fromStdString(root + "/setup.EXE"), QString::fromStdString(root + "/readme.txt")};
  // The stub saves the filter string it is offered by reference, so each AddFiles call can be
  // checked, and it always returns the same two files.
  search->SetFilesDialog([&](const QString&, const QString& offered) {
    filter = offered;
    return chosen;
  });
  search->AddFiles();
  // The second call adds nothing: setup.EXE is already in the list and readme.txt is never taken,
  // which leaves one item.
  search->AddFiles();
  // The default filter offers a "*-0.bin" pattern along with the executables.
  EXPECT_TRUE(filter.contains("(*-0.bin)")) << filter.toStdString();
  ASSERT_EQ(search->List().Items().size(), 1u);
  search->findChild<QAction*>("Allowduplicates1")->setChecked(true);
  // Both options together widen the filter to all files and allow setup.EXE to be added a second
  // time.
  search->findChild<QAction*>("Processallfiles1")->setChecked(true);
  search->AddFiles();
  EXPECT_EQ(filter.toStdString(), "(*.*)");
  EXPECT_EQ(search->List().Items().size(), 3u);  // setup.EXE again, and readme.txt
  EXPECT_EQ(search->PanelText(0).toStdString(), "Total files: 3");
  search->close();
  // The files dialog stores its folder under its own key, separate from InnoRsrchLastDir1 used by
  // the folders dialog.
  EXPECT_EQ(Settings().ReadSetting("Options", "InnoRsrchLastDir2", ""), root + "/");
}

TEST_F(InstallerSearchTest, EveryToolbarButtonFitsAtTheLeastWidth) {
  ui::MainWindow& w = Make();
  w.Start({});
  w.Menus().findInstallers->trigger();  // the stored width: the default
  ui::InstallerSearchWindow* search = w.Windows()->Search();
  // Lets pending layout events run first, then requires each named button to be visible with its
  // right edge inside its parent's width.
  auto allShown = [&] {
    QApplication::processEvents();
    for (const char* name : {"ToolButton1", "ToolButton2", "ToolButton4", "ToolButton5", "ToolButton6"}) {
      auto* button = search->findChild<QToolButton*>(name);
      if (!button->isVisible() || button->geometry().right() >= button->parentWidget()->width()) return false;
    }
    return true;
  };
  EXPECT_TRUE(allShown()) << "width " << search->width();
  // 60 px is asked for, and the window is expected to stay at no less than its minimum width,
  // where all buttons must still fit.
  search->resize(60, search->height());
  EXPECT_GE(search->width(), search->minimumWidth());
  EXPECT_TRUE(allShown()) << "width " << search->width();
}

TEST_F(InstallerSearchTest, OneItemScanShowsAProgressBarNotABusyIndicator) {
  ui::MainWindow& w = Make();
  w.Start({});
  const std::string root = MakeTree();
  ui::InstallerSearchWindow* search = Open(w, root);
  // With a single item, the test checks that the progress bar has a real range even though it has
  // only one step.
  search->AddDropped({root + "/setup.EXE"});
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  ASSERT_EQ(search->List().Items().size(), 1u);
  search->StartScan();
  auto* bar = search->findChild<QProgressBar*>("ProgressBar1");
  EXPECT_GT(bar->maximum(), bar->minimum());  // an empty range draws the busy indicator
  ASSERT_TRUE(WaitFor([&] { return !search->Busy(); }));
  EXPECT_EQ(MarkOf(search, "setup.EXE"), kMarkInstaller);
}

TEST_F(InstallerSearchTest, KeptOnTopWhenTheOptionSaysAlways) {
  ui::MainWindow& w = Make();
  w.Start({});
  // onTopModes[1] adds the stays-on-top flag to the search window when it opens, and onTopModes[0]
  // removes it again.
  w.Menus().onTopModes[1]->trigger();
  w.Menus().findInstallers->trigger();
  EXPECT_TRUE(w.Windows()->Search()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  w.Menus().onTopModes[0]->trigger();
  EXPECT_FALSE(w.Windows()->Search()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Changing window flags in Qt hides a visible window, so the test checks the window has been
  // shown again.
  EXPECT_TRUE(w.Windows()->Search()->isVisible());
}

}  // namespace
}  // namespace tavrix::test
