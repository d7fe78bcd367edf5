// The screenshots the AppStream metainfo names: the main window with the demo installer
// open and the viewer with its script, rendered on the offscreen platform. The build runs
// this test with TAVRIX_SCREENSHOTS_DIR set to write them there (they are installed from
// the build folder); every run checks that a fresh render is a real picture, small once
// written, and named in the metainfo.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <filesystem>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/script_view_commands.h"
#include "settings/settings_file.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"
#include "viewer/ui/viewer_window.h"

namespace fs = std::filesystem;
using namespace tavrix;
using tavrix::test::WaitFor;

namespace {

const fs::path kMetainfo = fs::path(TAVRIX_SOURCE_DIR) / "resources/org.example.tavrix.Tavrix.metainfo.xml";
constexpr std::uintmax_t kMostBytesEach = 150 * 1024;

// A picture, not a blank: many distinct colours.
int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

class Screenshots : public test::WindowFixture {
 protected:
  test::MessageRecorder messages_;
};

TEST_F(Screenshots, MainWindowAndViewerAreRenderedAndNamedInTheMetainfo) {
  // The demo's Russian custom messages shown as text, not as bytes.
  SettingsFile(temp_ + "tavrix.dat").WriteSetting("Custom", "ConvertCMSection", "1");
  ui::MainWindow& w = MakeWindow(WindowSetup(messages_));
  w.resize(900, 560);
  ASSERT_TRUE(StartAndWaitForList(w, std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe"));
  w.show();
  QCoreApplication::processEvents();
  const QImage main = w.grab().toImage();

  w.Menus().scriptInViewer->trigger();
  ui::ViewerWindow* viewer = w.Views().Viewer();
  ASSERT_TRUE(WaitFor([&] { return viewer->isVisible() && !viewer->EditorText().empty(); }));
  viewer->resize(820, 560);
  QCoreApplication::processEvents();
  const QImage script = viewer->grab().toImage();

  const std::pair<const char*, QImage> shots[] = {{"main-window.png", main}, {"viewer.png", script}};
  const fs::path written = qEnvironmentVariable("TAVRIX_SCREENSHOTS_DIR").toStdString();
  if (!written.empty()) fs::create_directories(written);
  const std::string metainfo = test::ReadFile(kMetainfo);
  for (const auto& [name, image] : shots) {
    EXPECT_GT(DistinctColours(image), 20) << name;
    if (!written.empty()) {
      ASSERT_TRUE(image.save(QString::fromStdString((written / name).string()), "PNG", 9)) << name;
      EXPECT_LE(fs::file_size(written / name), kMostBytesEach) << name;
    }
    EXPECT_NE(metainfo.find(std::string("/screenshots/") + name + "</image>"), std::string::npos) << name;
  }
}

}  // namespace
