// Window places at a display scale of 2: stored in device-independent pixels, so a place
// comes back as it was saved, and a place larger than the screen comes back inside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <fstream>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "extract/ui/external_editors_dialog.h"
#include "extract/ui/log_window.h"
#include "settings/settings_file.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::test {
namespace {

class WindowPlacesTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    ASSERT_EQ(Area(), QRect(0, 0, 800, 600));
  }
  static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  static QRect Place(const QWidget& w) { return QRect(w.pos(), w.size()); }

  // The main window with its log shown, started without an installer.
  ui::MainWindow& StartWindowAndLog() {
    ui::MainWindow& w = MakeWindow(WindowSetup(messages_));
    w.Start({});
    w.Log()->Show();
    QApplication::processEvents();
    return w;
  }
  std::string Setting(const char* key) const {
    return SettingsFile(temp_ + "tavrix.dat").ReadSetting("Options", key, "");
  }

  MessageRecorder messages_;
};

TEST_F(WindowPlacesTest, PlacesComeBackAsTheyWereSaved) {
  // Well inside the screen's 800 x 600 device-independent pixels.
  std::ofstream(temp_ + "tavrix.dat") << "[Options]\nMainLeft=30\nMainTop=20\nMainWidth=700\nMainHeight=450\n"
                                         "LogLeft=50\nLogTop=40\nLogWidth=500\nLogHeight=300\n";
  ui::MainWindow& w = StartWindowAndLog();
  EXPECT_EQ(Place(w), QRect(30, 20, 700, 450));
  EXPECT_EQ(Place(*w.Log()), QRect(50, 40, 500, 300));
  ASSERT_TRUE(w.close());
  const std::pair<const char*, const char*> stored[] = {
      {"MainLeft", "30"}, {"MainTop", "20"}, {"MainWidth", "700"}, {"MainHeight", "450"},
      {"LogLeft", "50"},  {"LogTop", "40"},  {"LogWidth", "500"},  {"LogHeight", "300"}};
  for (const auto& [key, value] : stored) EXPECT_EQ(Setting(key), value) << key;
}

TEST_F(WindowPlacesTest, PlacesLargerThanTheScreenComeBackInsideIt) {
  // Saved on a screen twice as large: each window would reach far beyond this one.
  std::ofstream(temp_ + "tavrix.dat") << "[Options]\nMainLeft=400\nMainTop=300\nMainWidth=1550\nMainHeight=980\n"
                                         "LogLeft=-300\nLogTop=100\nLogWidth=1430\nLogHeight=810\n"
                                         "ViewerLeft=700\nViewerTop=500\nViewerWidth=715\nViewerHeight=405\n"
                                         "ExtEditorsWidth=3000\n";
  ui::MainWindow& w = StartWindowAndLog();
  EXPECT_TRUE(Area().contains(Place(w))) << Place(w).width() << "x" << Place(w).height();
  EXPECT_TRUE(Area().contains(Place(*w.Log())));
  w.Menus().setUpScriptEditor->trigger();
  auto* editors = w.findChild<ui::ExternalEditorsDialog*>("TForm9");
  ASSERT_NE(editors, nullptr);
  EXPECT_TRUE(Area().contains(Place(*editors)));
  editors->close();

  SettingsFile settings(temp_ + "tavrix.dat");
  LanguageTexts texts;
  ui::ViewerWindow viewer(settings, texts, messages_, {});
  viewer.ShowContent(FileContent("a.txt", "text"));
  EXPECT_TRUE(Area().contains(Place(viewer)));
}

}  // namespace
}  // namespace tavrix::test
