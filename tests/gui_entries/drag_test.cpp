// Dragging entries out of the list onto an offscreen drop target that reads the files.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <map>

#include "app/ui/main_menus.h"
#include "entries_fixture.h"

namespace tavrix::test {

namespace {

const std::string kDemo = kSamples + "/demo.exe";
const std::string kDemoFiles = std::string(TAVRIX_SOURCE_DIR) + "/samples/demo/files/";

// Takes file URLs the way a file manager does: asks for them at the drop and reads every
// file below them at once.
class DropTarget : public QWidget {
 public:
  DropTarget() { setAcceptDrops(true); }
  std::vector<std::string> urls;
  std::map<std::string, std::string> files;  // path -> contents
  bool accept = true;
  bool givesUp = false;  // asks for the data, then takes nothing (its wait ran out)

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  }
  void dropEvent(QDropEvent* event) override {
    const QList<QUrl> asked = event->mimeData()->urls();
    for (const QUrl& url : asked) {
      if (givesUp) break;
      const std::string path = url.toLocalFile().toStdString();
      urls.push_back(path);
      if (fs::is_directory(path)) {
        for (const auto& item : fs::recursive_directory_iterator(path))
          if (item.is_regular_file()) files[item.path().string()] = ReadFile(item.path().string());
      } else if (fs::is_regular_file(path)) {
        files[path] = ReadFile(path);
      }
      fs::remove_all(path);  // a move takes the files away
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
  }
};

std::size_t FilesBelow(const std::string& folder) {
  std::size_t count = 0;
  std::error_code error;
  if (!fs::exists(folder, error)) return 0;
  for (const auto& item : fs::recursive_directory_iterator(folder, error)) count += item.is_regular_file() ? 1 : 0;
  return count;
}

}  // namespace

class DragOutTest : public EntriesTest {
 protected:
  // Runs each drag against the target: enter, then the drop unless cancelled. A target may
  // also ask for the data and then cancel (it gave up waiting).
  void UseTarget(ui::MainWindow& w, bool cancel, bool asksFirst = false) {
    w.Services().desktop.drag = [this, &w, cancel, asksFirst](QMimeData* data) {
      ++drags_;
      const std::string staging = w.State().WorkFolder + "DNDrop/";
      QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&target_, &enter);
      filesBeforeDrop_ = FilesBelow(staging);
      stagingBeforeDrop_ = fs::is_directory(staging);
      if (asksFirst) data->urls();
      if (cancel || !enter.isAccepted()) return Qt::IgnoreAction;
      QDropEvent drop(QPointF(1, 1), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&target_, &drop);
      return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    };
  }
  // A press on the row, then a move beyond the drag distance, as the mouse does it.
  void MouseDrag(ui::MainWindow& w, std::size_t row, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = w.ListView()->viewport();
    const QPoint start(20, w.ListView()->rowViewportPosition(static_cast<int>(row)) + 3);
    const QPoint end = start + QPoint(QApplication::startDragDistance() + 10, 0);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    // The drag's own loop takes the release.
  }

  DropTarget target_;
  int drags_ = 0;
  std::size_t filesBeforeDrop_ = 0;
  bool stagingBeforeDrop_ = false;
};

TEST_F(DragOutTest, DropProducesTheFilesByOneRunWhenTheTargetAsks) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string staging = w.State().WorkFolder + "DNDrop/";
  UseTarget(w, false);
  Select({Row("readme_en.txt"), Row("manual.txt")});
  MouseDrag(w, Row("manual.txt"), Qt::NoModifier);

  ASSERT_EQ(drags_, 1);
  EXPECT_TRUE(stagingBeforeDrop_);
  EXPECT_EQ(filesBeforeDrop_, 0u);  // nothing extracted before the target asked
  std::vector<std::string> expected = {staging + "{app}/readme_en.txt", staging + "{app}/docs/manual.txt"};
  std::vector<std::string> urls = target_.urls;
  std::sort(expected.begin(), expected.end());
  std::sort(urls.begin(), urls.end());
  EXPECT_EQ(urls, expected);
  EXPECT_EQ(target_.files[staging + "{app}/readme_en.txt"], ReadFile(kDemoFiles + "{app}/readme_en.txt"));
  EXPECT_EQ(target_.files[staging + "{app}/docs/manual.txt"], ReadFile(kDemoFiles + "{app}/docs/manual.txt"));
  // A move: the staging folder and the list file are gone; the window takes drops again.
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "DropFilesList.txt"));
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_TRUE(w.ListView()->isEnabled());
}

TEST_F(DragOutTest, AltOffersTheTopLevelFolderOnce) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string staging = w.State().WorkFolder + "DNDrop/";
  UseTarget(w, false);
  Select({Row("readme_en.txt"), Row("manual.txt"), Row("config.ini")});
  MouseDrag(w, Row("config.ini"), Qt::AltModifier);
  ASSERT_EQ(drags_, 1);
  EXPECT_EQ(target_.urls, std::vector<std::string>{staging + "{app}"});
  EXPECT_EQ(target_.files.size(), 3u);
  EXPECT_EQ(target_.files[staging + "{app}/config.ini"], ReadFile(kDemoFiles + "{app}/config.ini"));

  // With files and folders as the default, Alt gives single files.
  w.Menus().dndModes[1]->setChecked(true);
  target_.urls.clear();
  Select({Row("readme_en.txt"), Row("manual.txt"), Row("config.ini")});
  MouseDrag(w, Row("config.ini"), Qt::AltModifier);
  EXPECT_EQ(target_.urls.size(), 3u);
}

TEST_F(DragOutTest, CancelledDragExtractsNothingAndCleansUp) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string staging = w.State().WorkFolder + "DNDrop/";
  UseTarget(w, true);
  Select({Row("readme_en.txt")});
  MouseDrag(w, Row("readme_en.txt"), Qt::NoModifier);
  ASSERT_EQ(drags_, 1);
  EXPECT_EQ(filesBeforeDrop_, 0u);
  EXPECT_TRUE(target_.urls.empty());
  EXPECT_FALSE(fs::exists(staging));
}

// A target that asked for the files but took none still reports its move: the user is told,
// rather than left believing the files went somewhere.
TEST_F(DragOutTest, AMoveThatTookNothingIsToldToTheUser) {
  ui::MainWindow& w = StartOn(kDemo);
  UseTarget(w, false);
  target_.givesUp = true;
  Select({Row("readme_en.txt")});
  MouseDrag(w, Row("readme_en.txt"), Qt::NoModifier);
  ASSERT_EQ(drags_, 1);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "The drop target did not get 1 of the 1 dragged files:\r\n\r\n{app}\\readme_en.txt");
  EXPECT_TRUE(target_.files.empty());
}

// A target that asked for the files and then gave up (cancel) took none of them, and the
// staging folder goes: the user is told which files did not arrive.
TEST_F(DragOutTest, ATargetThatAskedAndCancelledIsToldToTheUser) {
  ui::MainWindow& w = StartOn(kDemo);
  UseTarget(w, true, true);
  Select({Row("readme_en.txt"), Row("manual.txt")});
  MouseDrag(w, Row("manual.txt"), Qt::NoModifier);
  ASSERT_EQ(drags_, 1);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text.rfind("The drop target did not get 2 of the 2 dragged files:", 0), 0u)
      << messages_.shown[0].text;
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "DNDrop/"));
}

// Files the unpacker did not produce (a wrong password ends its run) are not counted as moved
// although the target reports a move: the message names them.
TEST_F(DragOutTest, FilesTheRunDidNotProduceAreNamedAfterAMove) {
  ui::MainWindow& w = StartOn(kSamples + "/encrypted.exe");
  UseTarget(w, false);
  Select({Row("public.txt"), Row("plans.txt")});
  messages_.shown.clear();
  MouseDrag(w, Row("plans.txt"), Qt::NoModifier);
  ASSERT_EQ(drags_, 1);
  EXPECT_TRUE(target_.files.empty());
  ASSERT_EQ(messages_.shown.size(), 2u) << ::testing::PrintToString(messages_.Texts());
  EXPECT_EQ(messages_.shown[0].text.rfind(w.Texts().Get("Msg58"), 0), 0u);  // the runner's word on the run
  EXPECT_EQ(messages_.shown[1].text,
            "The drop target did not get 2 of the 2 dragged files:\r\n\r\n{app}\\public.txt\r\n{app}\\secret\\plans.txt");
}

TEST_F(DragOutTest, NoDragInSelectionMode) {
  ui::MainWindow& w = StartOn(kDemo);
  UseTarget(w, false);
  QTest::keyClick(w.ListView(), Qt::Key_Q, Qt::ControlModifier);
  Select({Row("readme_en.txt")});
  MouseDrag(w, Row("readme_en.txt"), Qt::NoModifier);
  EXPECT_EQ(drags_, 0);
}

}  // namespace tavrix::test
