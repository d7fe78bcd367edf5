/*
 * Checks loading and saving the viewer's settings through a SettingsFile over a file in a
 * temporary folder. The cases cover defaults for missing keys, round trips of the window place, a
 * private mode that neither reads nor keeps traces, and fallbacks for stored values that don't
 * parse or are out of range. Write puts raw section and key lines with CR LF ends in place before
 * a load, and Read returns the file's bytes after a save.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/folders.h"
#include "viewer/viewer_settings.h"
#include "support/temp_folder.h"

namespace tavrix {
namespace {

class ViewerSettingsTest : public testing::Test {
 protected:
  // Only the path is set here; tests that need stored values call Write before building their
  // SettingsFile.
  void SetUp() override {
    path_ = (dir_ / "tavrix.dat").string();
  }
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  tavrix::test::TempFolder temp_;
  std::filesystem::path dir_ = temp_.Dir();
  std::string path_;
};

TEST_F(ViewerSettingsTest, DefaultsCentreOnTheMainWindow) {
  const SettingsFile file(path_);
  // The main window is at 100,50 and 800 by 600. The default 715 by 405 is centred on it using
  // halves rounded down (357 and 202), then moved 10 lower.
  const auto s = LoadViewerWindowSettings(file, false, {100, 50, 800, 600}, 1920, 1080);
  EXPECT_EQ(s.width, 715);
  EXPECT_EQ(s.height, 405);
  EXPECT_EQ(s.left, 100 + 400 - 357);
  EXPECT_EQ(s.top, 50 + 300 - 202 + 10);
  EXPECT_TRUE(s.smartHighlighting);
  EXPECT_EQ(s.lastSaveDir, platform::HomeFolder());
  const auto font = LoadViewerFontSettings(file);
  EXPECT_EQ(font.name, "Courier New");
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineSpacing, -1);
  EXPECT_EQ(font.smoothing, 2);
  const auto search = LoadViewerSearchSettings(file, false);
  EXPECT_TRUE(search.wrapAround && search.keepFocus && search.forward);
  EXPECT_EQ(search.alphaBlend, 255);
}

TEST_F(ViewerSettingsTest, RoundTripAndMaximisedKeepsTheNormalPlace) {
  Write("[Options]\r\nViewerLeft=7\r\nViewerWidth=900\r\n");
  const SettingsFile file(path_);
  auto s = LoadViewerWindowSettings(file, false, {}, 1920, 1080);
  EXPECT_EQ(s.left, 7);
  EXPECT_EQ(s.width, 900);
  // This saves while zoomed with left set to 0. The load afterwards still gives 7, so a maximised
  // save keeps the normal place.
  s.zoomed = true;
  s.left = 0;
  s.showGutter = true;
  s.lastSaveDir = "/data/out/";
  SaveViewerWindowSettings(file, false, s);
  const auto back = LoadViewerWindowSettings(file, false, {}, 1920, 1080);
  EXPECT_EQ(back.left, 7);
  EXPECT_TRUE(back.zoomed && back.showGutter);
  EXPECT_EQ(back.lastSaveDir, "/data/out/");
}

TEST_F(ViewerSettingsTest, PrivateModeNeitherReadsNorKeepsTraces) {
  // In private mode the loads give the home folder and an empty history even though the file holds
  // values. The saves write neither the typed search nor the folder: ViewerLastSaveDir is stored
  // empty and the old history is gone from the file.
  Write("[Options]\r\nViewerLastSaveDir=/secret/\r\n[SearchList]\r\n0=password\r\n1=other\r\n");
  const SettingsFile file(path_);
  auto window = LoadViewerWindowSettings(file, true, {}, 1920, 1080);
  EXPECT_EQ(window.lastSaveDir, platform::HomeFolder());
  auto search = LoadViewerSearchSettings(file, true);
  EXPECT_TRUE(search.history.empty());
  EXPECT_EQ(LoadViewerSearchSettings(file, false).history,
            (std::vector<std::string>{"password", "other"}));

  search.history = {"typed"};
  SaveViewerSearchSettings(file, true, search);
  window.lastSaveDir = "/elsewhere/";
  SaveViewerWindowSettings(file, true, window);
  const std::string text = Read();
  EXPECT_EQ(text.find("password"), std::string::npos);
  EXPECT_EQ(text.find("typed"), std::string::npos);
  EXPECT_EQ(text.find("/elsewhere/"), std::string::npos);
  EXPECT_NE(text.find("ViewerLastSaveDir=\r\n"), std::string::npos);
}

TEST_F(ViewerSettingsTest, OddStoredValuesFallBack) {
  // A size that isn't a number and an empty name fall back to 8 and Courier New, while smoothing 7
  // is kept as stored. Direction 5 reads as not forward, alpha blend 3 comes back as 100, and a
  // strings list width of 10 comes back as 290.
  Write("[Options]\r\nViewerFontSize=huge\r\nViewerFontName=\r\nViewerFontSmoothing=7\r\n"
        "ViewerSearchDirection=5\r\nViewerSearchAlphaBlend=3\r\nStringsListWidth=10\r\n");
  const SettingsFile file(path_);
  const auto font = LoadViewerFontSettings(file);
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.name, "Courier New");
  EXPECT_EQ(font.smoothing, 7);  // kept: the dialog checks ClearType and sets no smoothing
  const auto search = LoadViewerSearchSettings(file, false);
  EXPECT_FALSE(search.forward);
  EXPECT_EQ(search.alphaBlend, 100);
  EXPECT_EQ(LoadStringsListSize(file).width, 290);
}

}  // namespace
}  // namespace tavrix
