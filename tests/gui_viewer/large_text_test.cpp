// A text past the background-load size: the window shows at once, nothing works on the
// half-loaded text, and the document that arrives is the whole text with the editor's
// settings; a newer content or the window going away drops the load.
#include <QMenu>

#include "viewer_fixture.h"

namespace tavrix::ui::test {
namespace {

using Sci = QsciScintillaBase;

std::string LargeScript() {
  std::string text = "[Setup]\r\nAppName=Big\r\n";
  text += std::string("nul:") + '\0' + "\r\n";  // NUL bytes are kept
  while (text.size() < ViewerWindow::kBackgroundLoadBytes + 1000)
    text += "Source: \"{app}\\file.dll\"; DestDir: \"{app}\"\r\n";
  return text + "[Code]\r\nbegin\r\nend.\r\n";
}

void WaitUntilLoaded(ViewerWindow& viewer) {
  QElapsedTimer clock;
  clock.start();
  while (viewer.Loading() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  ASSERT_FALSE(viewer.Loading());
}

TEST_F(ViewerTest, LargeTextArrivesWholeWithTheEditorsSettingsAndCommandsWaitForIt) {
  viewer_->ShowContent(ScriptContent("small"));
  const long eolMode = Send(Sci::SCI_GETEOLMODE);
  const std::string text = LargeScript();
  viewer_->ShowContent(ScriptContent(text));

  ASSERT_TRUE(viewer_->Loading());
  EXPECT_TRUE(viewer_->isVisible());
  EXPECT_FALSE(Editor()->isEnabled());
  for (const char* name : {"Saveas1", "Search2", "Selectall1", "Paste1"}) EXPECT_FALSE(Action(name)->isEnabled()) << name;

  WaitUntilLoaded(*viewer_);
  EXPECT_TRUE(viewer_->EditorText() == text);
  EXPECT_TRUE(Editor()->isEnabled());
  EXPECT_TRUE(Action("Saveas1")->isEnabled());
  EXPECT_EQ(Send(Sci::SCI_GETLEXER), Sci::SCLEX_INNOSETUP);
  EXPECT_EQ(Send(Sci::SCI_GETCODEPAGE), Sci::SC_CP_UTF8);
  EXPECT_EQ(Send(Sci::SCI_GETEOLMODE), eolMode);
  ASSERT_EQ(viewer_->JumpList().size(), 2u);
  EXPECT_EQ(viewer_->JumpList()[1].caption, "[Code]");
  EXPECT_FALSE(Editor()->isUndoAvailable());  // loading is not an edit
  Editor()->insert("x");
  EXPECT_TRUE(Editor()->isUndoAvailable());
}

TEST_F(ViewerTest, NewerContentOrClosingDropsALoadStillUnderWay) {
  viewer_->ShowContent(ScriptContent(LargeScript()));
  ASSERT_TRUE(viewer_->Loading());
  viewer_->ShowContent(RegistryContent(registry_));
  EXPECT_FALSE(viewer_->Loading());
  EXPECT_TRUE(Editor()->isEnabled());
  EXPECT_TRUE(Action("Saveas1")->isEnabled());
  QTest::qWait(300);  // the dropped load's report comes and goes
  EXPECT_EQ(viewer_->EditorText(), registry_);
  EXPECT_EQ(viewer_->Kind(), ViewKind::Registry);

  viewer_->ShowContent(ScriptContent(LargeScript()));
  viewer_->close();
  EXPECT_FALSE(viewer_->Loading());
  viewer_->ShowContent(ScriptContent(script_));
  EXPECT_EQ(viewer_->EditorText(), script_);

  viewer_->ShowContent(ScriptContent(LargeScript()));
  viewer_.reset();  // waits for the worker and frees its document
}

}  // namespace
}  // namespace tavrix::ui::test
