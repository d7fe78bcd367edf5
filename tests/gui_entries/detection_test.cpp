// Encrypted and bundled detection from the View menu, on the samples and on an encrypted
// installer that carries an installer of its own.
#include <sys/stat.h>

#include <QAction>
#include <QMenu>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/ui/extraction_commands.h"
#include "app/ui/main_menus.h"
#include "extract/ui/extract_dialog.h"
#include "contents/ui/file_row_delegate.h"
#include "entries_fixture.h"

namespace tavrix::test {

namespace {

const std::string kEncrypted = kSamples + "/encrypted.exe";
const std::string kBundle = kSamples + "/bundle.exe";

// Whether some pixel of the row in the list's picture has the colour.
bool RowHasColour(ui::MainWindow& w, std::size_t row, const QColor& colour) {
  // The row is scrolled into view and pending events are run first, so the grabbed picture of the
  // viewport shows it painted.
  QTableView* view = w.ListView();
  view->scrollTo(view->model()->index(static_cast<int>(row), 0));
  QApplication::processEvents();
  const QImage picture = view->viewport()->grab().toImage();
  // The row's band of pixels is clamped to the picture, so a row only partly in view is scanned
  // only where it shows.
  const int top = view->rowViewportPosition(static_cast<int>(row));
  const int height = view->rowHeight(static_cast<int>(row));
  for (int y = std::max(top, 0); y < std::min(top + height, picture.height()); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y).rgb() == colour.rgb()) return true;
  return false;
}

// Each name's expected Encryption column once detection has run. Before a run every one of these
// rows reads "-".
const std::vector<std::pair<std::string, std::string>> kEncryptedStates = {
    {"plans.txt", "encrypted"}, {"tool.dll", "encrypted"}, {"licence.key", "encrypted"}, {"public.txt", "no"}};

}  // namespace

TEST_F(EntriesTest, EncryptedDetectionByTheUnpackersListingMarksAndColoursRows) {
  ui::MainWindow& w = StartOn(kEncrypted);
  // No detection has run after the open, so all four rows still read "-".
  for (const auto& [name, state] : kEncryptedStates) EXPECT_EQ(Encryption(name), "-") << name;
  QAction* detect = w.Menus().detectEncryptedFiles;
  ASSERT_TRUE(detect->isEnabled());
  Trigger(w, detect);
  // A cleared BusyFlag shows the detection run has ended by the time the states are checked.
  EXPECT_FALSE(w.State().BusyFlag);
  for (const auto& [name, state] : kEncryptedStates) EXPECT_EQ(Encryption(name), state) << name;
  // A run started from the menu beeps once when it finishes, and shows no message box.
  EXPECT_EQ(beeps_, 1);
  EXPECT_TRUE(messages_.shown.empty());
  const QColor encrypted = w.findChild<ui::FileRowDelegate*>()->Colors().encrypted;
  // With nothing selected, the rows are painted in their own colours rather than the selection's.
  w.ListView()->clearSelection();
  EXPECT_TRUE(RowHasColour(w, Row("plans.txt"), encrypted));
  EXPECT_FALSE(RowHasColour(w, Row("public.txt"), encrypted));
}

TEST_F(EntriesTest, EncryptedDetectionRunsAfterTheOpenWhenAsked) {
  // The settings file is written before the window starts, so the open reads AutodetectEncFiles
  // and runs detection by itself.
  std::ofstream(temp_ + "tavrix.dat") << "[Options]\nAutodetectEncFiles=1\n";
  StartOn(kEncrypted);
  for (const auto& [name, state] : kEncryptedStates) EXPECT_EQ(Encryption(name), state) << name;
  // An automatic run ends silently, so the beep count stays zero.
  EXPECT_EQ(beeps_, 0);  // not a manual run
}

class OldUnpackerTest : public EntriesTest {
 protected:
  // An unpacker whose help text lacks the -k line, and whose test runs take a while.
  void SetUp() override {
    EntriesTest::SetUp();
    // This must follow EntriesTest::SetUp, which sets the folder to kBin. It must also come before
    // StartOn, because Make hands programFolder_ to the window.
    programFolder_ = temp_ + "program/";
    fs::create_directories(programFolder_);
    const std::string script = programFolder_ + "innounp.exe";
    std::ofstream(script) << "#!/bin/sh\n"
                             "real='" << kBin << "/innounp.exe'\n"
                             "if [ $# -eq 0 ]; then \"$real\" | grep -v 'verbosely list encrypted'; exit 0; fi\n"
                             "case \" $* \" in *' -t '*) sleep 0.2;; esac\n"
                             "exec \"$real\" \"$@\"\n";
    // The script cannot be run without the execute bits.
    chmod(script.c_str(), 0755);
  }
};

TEST_F(OldUnpackerTest, EncryptedDetectionByTestRunsAndStopDuringIt) {
  ui::MainWindow& w = StartOn(kEncrypted);
  Trigger(w, w.Menus().detectEncryptedFiles);
  // The states match the listing-based test above, though here they come from test runs.
  for (const auto& [name, state] : kEncryptedStates) EXPECT_EQ(Encryption(name), state) << name;
  EXPECT_EQ(beeps_, 1);

  // Again on a fresh list, stopped while the second row is being tested.
  w.OpenFile(kEncrypted);
  // The reopen resets every row's Encryption column to "-". Detection is only triggered once the
  // list is back and the window is idle.
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag; }));
  std::size_t seen = 0;
  QTimer watcher;
  // Every 10 ms, this looks for a row at index 1 or later whose Encryption column reads "pro". The
  // first one found is recorded and Stop is clicked once. Because StopFlag is then set, no second
  // row is recorded or clicked.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    for (std::size_t row = 0; row < w.Files().Count(); ++row)
      if (w.Files().SubValue(row, 4) == "pro" && row >= 1 && !w.State().StopFlag) {
        seen = row;
        w.Menus().stopButton->click();
      }
  });
  watcher.start(10);
  Trigger(w, w.Menus().detectEncryptedFiles);
  watcher.stop();
  // seen stays 0 if the watcher never fired, and then the checks below would mean nothing.
  ASSERT_GE(seen, 1u);
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_EQ(w.Files().SubValue(seen, 4), "-");  // the row being tested stays untested
  // Once stopped, no further rows are tested, so every row from the stopped one to the end still
  // reads "-".
  for (std::size_t row = seen; row < w.Files().Count(); ++row) EXPECT_EQ(w.Files().SubValue(row, 4), "-");
  // Row 0 was tested before the stop.
  EXPECT_NE(w.Files().SubValue(0, 4), "-");
  // Still the one beep from the first, finished run.
  EXPECT_EQ(beeps_, 1);  // no beep for a stopped run
}

TEST_F(EntriesTest, BundledDetectionFindsTheCarriedInstallers) {
  ui::MainWindow& w = StartOn(kBundle);
  EXPECT_EQ(Bundled("tool-setup.exe"), "-");
  // The data file already reads "no" straight after the open, while the installer reads "-", not
  // yet looked at.
  EXPECT_EQ(Bundled("data-1.bin"), "no");
  EXPECT_FALSE(w.State().BundledFound);
  QAction* detect = w.Menus().detectBundledInstallers;
  // Emitting aboutToShow makes the View menu update its actions, as opening it would, before the
  // enabled state is checked.
  emit w.Menus().viewMenu->aboutToShow();
  ASSERT_TRUE(detect->isEnabled());
  Trigger(w, detect);

  EXPECT_EQ(Bundled("tool-setup.exe"), "bundled");
  EXPECT_EQ(Bundled("data-0.bin"), "bundled");
  EXPECT_EQ(Bundled("notes.exe"), "no");
  EXPECT_TRUE(w.State().BundledFound);
  ASSERT_EQ(messages_.shown.size(), 1u);
  // The count in the message is the number of rows now marked bundled: two here.
  EXPECT_EQ(messages_.shown[0].text, "2 bundled installers found.");
  EXPECT_EQ(beeps_, 1);
  // The run's working folder and list file are removed once detection ends.
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "BundledTest"));
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "BndList.txt"));

  // Colour and underline of the bundled rows; Ctrl+B steps through them.
  w.ListView()->clearSelection();
  // A colour nothing else in the list is painted in.
  ui::FileRowDelegate* rows = w.findChild<ui::FileRowDelegate*>();
  // RowHasColour compares exact colours. A background no other part of the list uses keeps the
  // negative check on readme.txt meaningful.
  ui::FileRowColors colours = rows->Colors();
  colours.bundledBackground = QColor(11, 222, 33);
  rows->SetColors(colours);
  const QColor background = colours.bundledBackground;
  EXPECT_TRUE(RowHasColour(w, Row("tool-setup.exe"), background));
  EXPECT_FALSE(RowHasColour(w, Row("readme.txt"), background));
  std::vector<std::size_t> bundled = {Row("tool-setup.exe"), Row("data-0.bin")};
  // Ctrl+B steps through the bundled rows in ascending row order, so the expected order is sorted.
  std::sort(bundled.begin(), bundled.end());
  QTest::keyClick(w.ListView(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(Selected(), std::vector<std::size_t>{bundled[0]});
  QTest::keyClick(w.ListView(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(Selected(), std::vector<std::size_t>{bundled[1]});
  QTest::keyClick(w.ListView(), Qt::Key_B, Qt::ControlModifier);
  // A press past the last bundled row clears the selection and beeps, which makes two beeps with
  // the detection's.
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(beeps_, 2);

  // A new open forgets them.
  w.OpenFile(kBundle);
  ASSERT_TRUE(WaitFor([&] { return !w.State().BusyFlag; }));
  // Opening the file again clears BundledFound.
  EXPECT_FALSE(w.State().BundledFound);
}

// The fixture builds an encrypted installer with tavrix-pack. It has one readme file, every file
// encrypted with kPassword, and the inner tool-setup.exe added under {app}\setups. The ASSERT in
// SetUp stops the test if the packing command fails.
class EncryptedBundleTest : public EntriesTest {
 protected:
  // An encrypted installer that carries tool-setup.exe, packed for the test.
  void SetUp() override {
    EntriesTest::SetUp();
    const std::string source = temp_ + "package/";
    fs::create_directories(source + "files/{app}");
    std::ofstream(source + "files/{app}/readme.txt") << "read me\r\n";
    fs::copy_file(std::string(TAVRIX_SOURCE_DIR) + "/samples/bundle/install_script.iss", source + "install_script.iss");
    const std::string inner = kBin + "/../tools/samples/bundle-inner/tool-setup.exe";
    std::ofstream(source + "package.txt") << "version=5.5.0\nunicode=yes\ncompression=zlib\npassword=" << kPassword
                                          << "\nencrypt=*\nfiles=files\nexe=yes\n"
                                          << "add={app}\\setups\\tool-setup.exe=" << inner << "\n";
    installer_ = temp_ + "carrier.exe";
    // Each path is quoted in single quotes for the shell that std::system runs, and the tool's
    // output is thrown away.
    const std::string pack = "'" + kBin + "/tavrix-pack' '" + source + "package.txt' '" + installer_ + "' >/dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
  }
  // The same password is written into package.txt and typed into the Extract dialog's box below.
  static constexpr const char* kPassword = "carrier-pw";
  std::string installer_;
};

TEST_F(EncryptedBundleTest, BundledDetectionWithAndWithoutThePassword) {
  ui::MainWindow& w = StartOn(installer_);
  ASSERT_EQ(Bundled("tool-setup.exe"), "-");
  emit w.Menus().viewMenu->aboutToShow();
  ASSERT_TRUE(w.Menus().detectBundledInstallers->isEnabled());
  // The detections take the password from the Extract dialog's box.
  auto* password = w.Extraction()->Dialog()->findChild<QLineEdit*>("Edit1");
  ASSERT_TRUE(password);
  ASSERT_TRUE(w.Extraction()->Password().enabled);

  // No password: the user is told once that one is needed; nothing is found.
  password->clear();
  Trigger(w, w.Menus().detectBundledInstallers);
  // An empty password gives two messages in this order: first Msg41, then the count of zero.
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg41"));
  EXPECT_EQ(messages_.shown[1].text, "0 bundled installers found.");
  EXPECT_EQ(Bundled("tool-setup.exe"), "-");

  // A wrong password ends the detection with the message and its Log button.
  messages_.shown.clear();
  password->setText("wrong");
  Trigger(w, w.Menus().detectBundledInstallers);
  ASSERT_EQ(messages_.shown.size(), 1u);
  // A wrong password gives a single message with Ok and Abort buttons, and nothing is marked.
  EXPECT_EQ(messages_.shown[0].buttons, MsgButton::Ok | MsgButton::Abort);
  EXPECT_NE(messages_.shown[0].text.find("Wrong password"), std::string::npos);
  EXPECT_EQ(Bundled("tool-setup.exe"), "-");

  messages_.shown.clear();
  password->setText(QString::fromStdString(kPassword));
  Trigger(w, w.Menus().detectBundledInstallers);
  ASSERT_EQ(messages_.shown.size(), 1u);
  // With one installer found, the message uses the singular "installer".
  EXPECT_EQ(messages_.shown[0].text, "1 bundled installer found.");
  EXPECT_EQ(Bundled("tool-setup.exe"), "bundled");
  EXPECT_TRUE(w.State().BundledFound);
  // The working folder is removed after an encrypted run too.
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "BundledTest"));
}

}  // namespace tavrix::test
