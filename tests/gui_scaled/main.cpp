// GoogleTest over a QApplication on the offscreen platform at a display scale of 2: every
// device-independent pixel is two of the screen's, so its 1600 x 1200 pixels hold 800 x 600.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAVRIX_TEST_DATA_DIR "/screens/large.json");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
