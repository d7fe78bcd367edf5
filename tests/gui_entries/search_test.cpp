// The list-search bar and the selection keys on the demo installer.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/ui/main_menus.h"
#include "contents/ui/list_search_bar.h"
#include "app/ui/list_search_commands.h"
#include "entries_fixture.h"
#include "settings/contrast.h"
#include "settings/settings_file.h"
#include "support/dark_palette.h"

namespace tavrix::test {

namespace {

const std::string kDemo = kSamples + "/demo.exe";

// The search bar is found by its object name Panel1.
ui::ListSearchBar* Bar(ui::MainWindow& w) { return w.findChild<ui::ListSearchBar*>("Panel1"); }

// Types into the box the way a user does: each key released searches from the top.
void Type(ui::MainWindow& w, const QString& text) {
  for (QChar c : text) QTest::keyClick(w.SearchBox(), c.toLatin1());
}

// A row matches when its caption followed by its name contains the text. Rows come back in
// ascending order, the order that Find Next walks them.
std::vector<std::size_t> Matching(ui::MainWindow& w, const std::string& part) {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < w.Files().Count(); ++row)
    if (std::string(w.Files().Caption(row)) .append(w.Files().Name(row)).find(part) != std::string::npos)
      rows.push_back(row);
  return rows;
}

}  // namespace

// The box's light red and green stay on a dark theme, with dark text on them.
TEST(ListSearchBarTest, ColouredBoxKeepsReadableTextOnADarkPalette) {
  const DarkPaletteScope dark;
  ui::ListSearchBar bar;
  for (SearchBoxColour colour : {SearchBoxColour::Found, SearchBoxColour::NotFound}) {
    bar.SetColour(colour);
    // This is checked for both fill colours: text on base must reach the readable contrast ratio
    // while the dark palette is in force.
    const QColor base = bar.Box()->palette().color(QPalette::Base), text = bar.Box()->palette().color(QPalette::Text);
    EXPECT_GE(ContrastRatio({text.red(), text.green(), text.blue()}, {base.red(), base.green(), base.blue()}),
              kReadableContrast);
  }
}

TEST_F(EntriesTest, TypingSearchesByNameAndColoursTheBox) {
  ui::MainWindow& w = StartOn(kDemo);
  // Ctrl+F opens the bar. Focus reaches the box asynchronously, so the test waits up to two
  // seconds for it.
  QTest::keyClick(w.ListView(), Qt::Key_F, Qt::ControlModifier);
  ui::ListSearchBar* bar = Bar(w);
  ASSERT_TRUE(bar->isVisible());
  ASSERT_TRUE(WaitFor([&] { return w.SearchBox()->hasFocus(); }, 2000));
  // The action named Name1 sets the search range. That range is saved as MainSearchRange below.
  w.findChild<QAction*>("Name1")->trigger();

  Type(w, "dll");
  ASSERT_EQ(Selected().size(), 1u);
  EXPECT_NE(std::string(w.Files().Name(Selected()[0])).find("dll"), std::string::npos);
  EXPECT_EQ(bar->Colour(), SearchBoxColour::Found);
  EXPECT_EQ(w.SearchBox()->palette().color(QPalette::Base), QColor(128, 255, 128));

  // The box now reads "dllx", which matches nothing. The selection is cleared and the box turns
  // light red.
  Type(w, "x");
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(bar->Colour(), SearchBoxColour::NotFound);
  EXPECT_EQ(w.SearchBox()->palette().color(QPalette::Base), QColor(255, 128, 128));

  // Deleting through the box's menu searches again.
  w.SearchBox()->setSelection(3, 1);
  QMenu* menu = bar->BoxMenu();
  QAction* remove = menu->actions()[3];
  ASSERT_EQ(remove->text().toStdString(), "Delete");
  ASSERT_TRUE(remove->isEnabled());
  EXPECT_FALSE(menu->actions()[0]->isEnabled() && w.SearchBox()->selectedText().isEmpty());
  remove->trigger();
  // The deletion runs the search again with "dll", finding the match and turning the box green.
  EXPECT_EQ(w.SearchBox()->text().toStdString(), "dll");
  EXPECT_EQ(bar->Colour(), SearchBoxColour::Found);
  EXPECT_EQ(Selected().size(), 1u);
  EXPECT_FALSE(bar->BoxMenu()->actions()[3]->isEnabled());  // nothing selected now

  // Esc closes the bar; the range and the phrase stay in the settings.
  QTest::keyClick(w.SearchBox(), Qt::Key_Escape);
  EXPECT_TRUE(bar->isHidden());
  // Closing the window writes tavrix.dat, which is then read back from the temporary folder.
  w.close();
  const SettingsFile settings(temp_ + "tavrix.dat");
  EXPECT_EQ(settings.ReadSetting("Options", "MainSearchRange", ""), "3");
  EXPECT_EQ(settings.ReadSetting("Options", "MainSearchPhrase", ""), "dll");
}

TEST_F(EntriesTest, FindNextWalksTheMatchesBeepsAtTheEndAndWrapsWhenAsked) {
  ui::MainWindow& w = StartOn(kDemo);
  w.ListSearch().ToggleSearchBar();
  ui::ListSearchBar* bar = Bar(w);
  const std::vector<std::size_t> matches = Matching(w, ".txt");
  ASSERT_GE(matches.size(), 3u);
  w.SearchBox()->setText(".txt");

  // The walk runs twice, first without wrap and then with it. Each pass starts from the top, so
  // the first pass's end state does not carry over.
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap);
    bar->WrapBox()->setChecked(wrap);
    // Searching from the top selects the first match, so Find Next is clicked one time fewer than
    // the number of matches.
    w.ListSearch().FindInFileList(false);  // from the top
    std::vector<std::size_t> visited = Selected();
    for (std::size_t i = 1; i < matches.size(); ++i) {
      bar->FindNextButton()->click();
      const std::vector<std::size_t> now = Selected();
      ASSERT_EQ(now.size(), 1u);
      visited.push_back(now[0]);
    }
    EXPECT_EQ(visited, matches);
    const int beeps = beeps_;
    // Past the last match, Find Next beeps and clears the selection.
    bar->FindNextButton()->click();  // past the last match
    EXPECT_EQ(beeps_, beeps + 1);
    EXPECT_TRUE(Selected().empty());
    bar->FindNextButton()->click();
    // The next click starts again at the first match only when wrap is checked.
    if (wrap) EXPECT_EQ(Selected(), std::vector<std::size_t>{matches[0]});
    else EXPECT_TRUE(Selected().empty());
  }
}

TEST_F(EntriesTest, CaseSensitiveSearchAndTheBundledPhrase) {
  ui::MainWindow& w = StartOn(kSamples + "/bundle.exe");
  w.ListSearch().ToggleSearchBar();
  ui::ListSearchBar* bar = Bar(w);
  w.SearchBox()->setText("TOOL-SETUP");
  bar->CaseBox()->setChecked(true);
  w.ListSearch().FindInFileList(false);
  // The name is lower case, so a case-sensitive search for upper case finds nothing.
  EXPECT_TRUE(Selected().empty());
  bar->CaseBox()->setChecked(false);
  w.ListSearch().FindInFileList(false);
  EXPECT_EQ(Selected(), std::vector<std::size_t>{Row("tool-setup.exe")});

  // "#Bundled" in any case searches the rows' bundled states.
  w.Files().SetBundled(Row("data-0.bin"), BundledState::Bundled);
  w.SearchBox()->setText("#Bundled");
  w.ListSearch().FindInFileList(false);
  EXPECT_EQ(Selected(), std::vector<std::size_t>{Row("data-0.bin")});
}

TEST_F(EntriesTest, SelectionMenusAndKeys) {
  ui::MainWindow& w = StartOn(kDemo);
  ui::MainMenus& m = w.Menus();
  QAction* txt = nullptr;
  for (QAction* a : m.selectTypeMenu->actions())
    if (a->text() == ".txt") txt = a;
  ASSERT_NE(txt, nullptr);
  txt->trigger();
  EXPECT_EQ(Selected(), Matching(w, ".txt"));

  // Inverting leaves every row whose name lacks ".txt". A caption is not part of this check.
  m.invertSelection->trigger();
  std::vector<std::size_t> rest;
  for (std::size_t row = 0; row < w.Files().Count(); ++row)
    if (std::string(w.Files().Name(row)).find(".txt") == std::string::npos) rest.push_back(row);
  EXPECT_EQ(Selected(), rest);

  QTest::keyClick(w.ListView(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected().size(), w.Files().Count());
  m.selectNone->trigger();
  EXPECT_TRUE(Selected().empty());

  // Ctrl+B needs bundled installers in the list: the demo has none.
  QTest::keyClick(w.ListView(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(EntriesTest, SelectionModeClicksToggleAndShiftKeepsItsRange) {
  ui::MainWindow& w = StartOn(kDemo);
  QTableView* view = w.ListView();
  ASSERT_GE(w.Files().Count(), 6u);
  // Each click lands at the centre of the row's first cell.
  auto click = [&](int row, Qt::KeyboardModifiers mods) {
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, cell.center());
  };
  // Ctrl+Q switches selection mode on, and its menu item shows it as checked.
  QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
  ASSERT_TRUE(w.Menus().selectionModeItem->isChecked());

  // Plain clicks toggle their rows; the others stay.
  click(1, Qt::NoModifier);
  click(4, Qt::NoModifier);
  click(3, Qt::NoModifier);
  EXPECT_EQ(Selected(), (std::vector<std::size_t>{1, 3, 4}));
  click(4, Qt::NoModifier);
  EXPECT_EQ(Selected(), (std::vector<std::size_t>{1, 3}));

  // Shift alone selects the range from the last clicked row, as outside the mode.
  click(1, Qt::NoModifier);  // off again, and the anchor
  click(5, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<std::size_t>{1, 2, 3, 4, 5}));
  // A second Shift-click replaces the range rather than adding to it, leaving rows 1 to 2.
  click(2, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<std::size_t>{1, 2}));

  // A double click still runs the entry.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                     view->visualRect(view->model()->index(0, 0)).center());
  // Running the entry ends either in a desktop open or in a message. The test accepts either one
  // within ten seconds.
  EXPECT_TRUE(WaitFor([&] { return !opened_.empty() || !messages_.shown.empty(); }, 10000));
}

TEST_F(EntriesTest, NextSelectedPagesThroughRowsOutsideTheView) {
  ui::MainWindow& w = StartOn(kDemo);
  QTableView* view = w.ListView();
  // The view shows the header and two rows, so selected rows 5 and last start out of sight.
  view->setFixedHeight(view->horizontalHeader()->height() + 2 * view->verticalHeader()->defaultSectionSize());
  QApplication::processEvents();
  const int last = static_cast<int>(w.Files().Count()) - 1;
  ASSERT_GE(last, 6);
  Select({0, 5, static_cast<std::size_t>(last)});
  view->scrollToTop();
  QApplication::processEvents();

  QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
  // The first Ctrl+N scrolls so that row 5, the next selected row below the top, is in view.
  EXPECT_LE(view->rowAt(0), 5);
  EXPECT_GE(view->rowAt(view->viewport()->height() - 1), 5);
  QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
  // The second Ctrl+N brings the last row to the bottom of the view.
  EXPECT_EQ(view->rowAt(view->viewport()->height() - 1), last);
  const int beeps = beeps_;
  // No selected row is left below. A third press beeps, and the next search starts from the top.
  QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);  // none further: beep, from the top next time
  EXPECT_EQ(beeps_, beeps + 1);
}

}  // namespace tavrix::test
