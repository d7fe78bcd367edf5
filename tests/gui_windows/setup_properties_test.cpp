// The setup properties window: the details lines, the signature group and its check run
// off the window's thread, for unsigned, signed, split and vanished installers.
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "app/ui/status_bar.h"
#include "properties/test_certificates.h"
#include "properties/ui/setup_properties_window.h"
#include "windows_fixture.h"

namespace fs = std::filesystem;

namespace tavrix::test {
namespace {

class SetupPropertiesTest : public WindowsTest {
 protected:
  // The trust anchors are set before the command runs, so the check uses them; empty anchors leave
  // only the system's own.
  ui::SetupPropertiesWindow* ShowFor(const std::string& installer, const TrustAnchors& anchors = {}) {
    ui::MainWindow& w = StartOn(installer);
    w.Windows()->Properties()->SetTrustAnchors(anchors);
    Trigger(w, w.Menus().setupProperties);
    return w.Windows()->Properties();
  }
  // The check runs off the window's thread, so this waits until the result text is no longer the
  // "Please wait..." placeholder.
  std::string ResultAfterCheck(ui::SetupPropertiesWindow* window) {
    EXPECT_TRUE(WaitFor([&] { return window->ResultText() != "Please wait..."; }));
    return window->ResultText().toStdString();
  }
};

// With VerifyTrust at its default, no check runs and the signature group stays hidden.
TEST_F(SetupPropertiesTest, DetailsOnlyWhenTheCheckIsOff) {
  ui::SetupPropertiesWindow* window = ShowFor(kDemo);
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "TForm10");
  EXPECT_EQ(window->windowTitle().toStdString(), "Setup properties");
  EXPECT_EQ(window->findChild<QGroupBox*>("GroupBox1")->title().toStdString(), " Details: ");
  EXPECT_TRUE(window->findChild<QLabel*>("Label1")->text().startsWith("Compiler version: 5.5.0"))
      << window->findChild<QLabel*>("Label1")->text().toStdString();
  EXPECT_TRUE(window->findChild<QLabel*>("Label5")->text().startsWith("Size:"));
  EXPECT_FALSE(window->findChild<QGroupBox*>("GroupBox2")->isVisible());
  EXPECT_FALSE(window->Checking());
  EXPECT_TRUE(messages_.shown.empty());
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(SetupPropertiesTest, CtrlIAndTheVersionPanelOpenIt) {
  ui::MainWindow& w = StartOn(kDemo);
  QTest::keyClick(w.ListView(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return w.Windows()->Properties()->isVisible(); }));
  w.Windows()->Properties()->close();
  // The signal is emitted directly, as a click on the version panel would emit it.
  emit w.StatusPanels()->versionPanelClicked();
  EXPECT_TRUE(WaitFor([&] { return w.Windows()->Properties()->isVisible(); }));
}

TEST_F(SetupPropertiesTest, SignatureResultPerKindOfFile) {
  // Written before StartOn so the window starts with the check turned on.
  Settings().WriteSetting("Custom", "VerifyTrust", "1");
  // An .EXE in capitals is checked as an executable; a first slice is not one.
  const std::string unsigned_ = temp_ + "setup.EXE";
  fs::copy_file(kDemo, unsigned_);
  const struct {
    std::string installer;
    std::string result;
  } cases[] = {{unsigned_, "Unsigned"},
               {std::string(TAVRIX_SAMPLES_DIR) + "/split-0.bin", "Not an executable file"}};
  for (const auto& c : cases) {
    ui::SetupPropertiesWindow* window = ShowFor(c.installer);
    // isVisibleTo tests the group relative to the window, not whether the window itself is on
    // screen.
    EXPECT_TRUE(window->findChild<QGroupBox*>("GroupBox2")->isVisibleTo(window)) << c.installer;
    EXPECT_EQ(ResultAfterCheck(window), c.result) << c.installer;
    // Each case uses a new main window with a different installer loaded.
    window_->close();
    window_.reset();
  }
}

TEST_F(SetupPropertiesTest, SignedInstallerIsTrustedByItsRoot) {
  Settings().WriteSetting("Custom", "VerifyTrust", "1");
  using namespace tavrix::testing;
  // root has no issuer, and leaf is issued by root.
  const TestCertificate root = MakeCertificate({"Windows Test Root", -1, 365, true}, nullptr);
  const TestCertificate leaf = MakeCertificate({"Windows Test Signer"}, &root);
  WritePem(temp_ + "root.pem", {&root});
  // The chain file lists the leaf first, then the root.
  WritePem(temp_ + "chain.pem", {&leaf, &root});
  WriteKey(temp_ + "leaf.key", leaf);
  const std::string signedCopy = temp_ + "signed.exe";
  // Signing uses the external osslsigncode tool; the test is skipped when it cannot sign.
  if (!SignWithOsslsigncode(temp_ + "chain.pem", temp_ + "leaf.key", kDemo, signedCopy))
    GTEST_SKIP() << "osslsigncode cannot sign the demo installer here";
  ui::SetupPropertiesWindow* window = ShowFor(signedCopy, {temp_ + "root.pem", ""});
  // Right after the window shows, only the placeholder is there, so the check has not finished
  // inside the call.
  EXPECT_EQ(window->ResultText().toStdString(), "Please wait...");
  EXPECT_EQ(ResultAfterCheck(window), "Trusted");
  window_->close();
  window_.reset();
  // Without the root the same file is signed by someone the system does not know.
  window = ShowFor(signedCopy);
  EXPECT_EQ(ResultAfterCheck(window), "Signed but certificate root not trusted");
}

TEST_F(SetupPropertiesTest, ErrorNumberIsGroupedWithTheLocalesSeparator) {
  Settings().WriteSetting("Custom", "VerifyTrust", "1");
  using namespace tavrix::testing;
  const TestCertificate root = MakeCertificate({"Windows Test Root", -1, 365, true}, nullptr);
  // The signing certificate is made with "serverAuth", and the check is expected to give an error
  // result with a number.
  const TestCertificate server = MakeCertificate({"Server", -1, 365, false, "serverAuth"}, &root);
  WritePem(temp_ + "root.pem", {&root});
  WritePem(temp_ + "chain.pem", {&server, &root});
  WriteKey(temp_ + "server.key", server);
  const std::string signedCopy = temp_ + "server-signed.exe";
  if (!SignWithOsslsigncode(temp_ + "chain.pem", temp_ + "server.key", kDemo, signedCopy))
    GTEST_SKIP() << "osslsigncode cannot sign the demo installer here";
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ui::SetupPropertiesWindow* window = ShowFor(signedCopy, {temp_ + "root.pem", ""});
  const std::string result = ResultAfterCheck(window);
  // The locale is put back as soon as the result is read, before the checks, so later code runs
  // with the usual locale.
  QLocale::setDefault(before);
  EXPECT_EQ(result.rfind("Error: ", 0), 0u) << result;
  EXPECT_NE(result.find("[-2.146.762.480]"), std::string::npos) << result;
}

TEST_F(SetupPropertiesTest, VanishedInstallerGivesMsg70AndNoWindow) {
  const std::string copy = temp_ + "gone.exe";
  fs::copy_file(kDemo, copy);
  ui::MainWindow& w = StartOn(copy);
  // The file is removed after loading, so the properties command finds it gone.
  fs::remove(copy);
  Trigger(w, w.Menus().setupProperties);
  EXPECT_FALSE(w.Windows()->Properties()->isVisible());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find(copy), std::string::npos) << messages_.shown[0].text;
  // After the message the window is not shown and the busy flag is clear again.
  EXPECT_FALSE(w.State().BusyFlag);
}

}  // namespace
}  // namespace tavrix::test
