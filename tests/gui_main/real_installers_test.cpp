// The window opens real installers of every setup-data generation through the project's
// own unpacker: the list, the script and the enabled commands, with no message.
#include <gtest/gtest.h>

#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace fs = std::filesystem;
using namespace tavrix;

namespace {

// Checks that the window opens each named installer from a shared corpus, located relative to the
// test-data folder. Each case must end with no message, the loaded path set, a script holding a
// "[Setup]" line, the extract button enabled and "install_script.iss" among the listed files. Each
// parameter is one file name.
fs::path Corpus() {
  return fs::weakly_canonical(fs::path(TAVRIX_TEST_DATA_DIR) / "../../../shared/real-installers");
}

class RealInstallerWindow : public test::WindowFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  test::MessageRecorder messages_;
};

TEST_P(RealInstallerWindow, OpensWithListScriptAndCommands) {
  const fs::path installer = Corpus() / GetParam();
  // A missing corpus file skips only that case rather than failing it.
  if (!fs::exists(installer)) GTEST_SKIP() << "the corpus of real installers is absent: " << Corpus();

  ui::MainWindow& w = MakeWindow(WindowSetup(messages_));
  // ASSERT ends the case here, so the later checks never read a window whose list did not come.
  ASSERT_TRUE(StartAndWaitForList(w, installer.string()));

  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  EXPECT_EQ(w.State().LoadedInstaller, installer.string());
  const ScriptLines& lines = w.State().Script.Lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[Setup]"), lines.end());
  EXPECT_TRUE(w.Menus().extractButton->isEnabled());
  bool scriptListed = false;
  // ORs over every row; an empty list leaves it false, which fails the next check.
  for (std::size_t row = 0; row < w.Files().Count(); ++row) scriptListed |= w.Files().Name(row) == "install_script.iss";
  EXPECT_TRUE(scriptListed);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RealInstallerWindow,
                         ::testing::Values("is-sample.exe", "googlizer.exe", "popcat.exe", "keyboarddisplay.exe",
                                           "setupproject.exe", "sparkle.exe"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           // Keeps the text before the first dot and turns hyphens into
                           // underscores, since gtest case names allow neither; "is-sample.exe"
                           // becomes "is_sample".
                           name = name.substr(0, name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
