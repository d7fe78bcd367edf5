// The context menu's single-file actions, with the programs they would start recorded.
#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/startup_parameters.h"
#include "app/ui/main_menus.h"
#include "contents/installer_identification.h"
#include "app/ui/entry_action_commands.h"
#include "entries_fixture.h"
#include "extract/ui/entry_properties_dialog.h"

namespace tavrix::test {

namespace {

// kSamples comes from the fixture.
const std::string kDemo = kSamples + "/demo.exe";
const std::string kBundle = kSamples + "/bundle.exe";
// The demo's {app} source files, for byte-for-byte checks of the copies.
const std::string kDemoFiles = std::string(TAVRIX_SOURCE_DIR) + "/samples/demo/files/{app}/";

// Returns the first visible properties dialog among the top-level widgets, or nullptr when none is
// shown.
ui::EntryPropertiesDialog* PropertiesDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<ui::EntryPropertiesDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

}  // namespace

TEST_F(EntriesTest, RunStartsWhatTheHostCanRunAndSaysWhyNotOtherwise) {
  ui::MainWindow& w = StartOn(kDemo);
  // The work folder ends with a separator, so names are appended to it directly.
  const std::string work = w.State().WorkFolder;

  Select({Row("DemoApp.exe")});
  Trigger(w, w.Menus().runEntry);  // a Windows program: through the launcher
  ASSERT_EQ(started_.size(), 1u);
  // The launcher comes first and the copy's path second; started_ records each program with its
  // arguments.
  EXPECT_EQ(started_[0], (std::vector<std::string>{"wine", work + "Copies/{app}/DemoApp.exe"}));
  EXPECT_EQ(ReadFile(work + "Copies/{app}/DemoApp.exe"), ReadFile(kDemoFiles + "DemoApp.exe"));
  // The copy is registered as a temporary file.
  EXPECT_NE(std::find(w.State().TemporaryFiles.begin(), w.State().TemporaryFiles.end(), work + "Copies/{app}/DemoApp.exe"),
            w.State().TemporaryFiles.end());
  EXPECT_TRUE(messages_.shown.empty());

  // With no launcher set, the run explains why and starts nothing, so started_ stays at one.
  w.Settings().custom.WineLauncher = "";
  Trigger(w, w.Menus().runEntry);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("no program to start Windows programs"), std::string::npos);
  EXPECT_EQ(started_.size(), 1u);

  // A text: the desktop's program; a stale copy of another size is replaced first.
  std::ofstream(work + "Copies/{app}/readme_en.txt") << "x";
  Select({Row("readme_en.txt")});
  Trigger(w, w.Menus().runEntry);
  // opened_ records what the desktop was asked to open.
  EXPECT_EQ(opened_, std::vector<std::string>{work + "Copies/{app}/readme_en.txt"});
  EXPECT_EQ(ReadFile(work + "Copies/{app}/readme_en.txt"), ReadFile(kDemoFiles + "readme_en.txt"));

  messages_.shown.clear();
  // Two rows selected: Msg30, and nothing more is opened.
  Select({Row("readme_en.txt"), Row("config.ini")});
  Trigger(w, w.Menus().runEntry);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg30"));
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(EntriesTest, RunAsksMsg32WhenTheDesktopHasNoProgramForTheFile) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string work = w.State().WorkFolder;
  // The desktop then reports no program for any file type.
  associated_ = false;
  Select({Row("readme_en.txt")});
  // Answers are used in order, one per question asked.
  messages_.answers = {MsgResult::No, MsgResult::Yes};
  Trigger(w, w.Menus().runEntry);  // No: nothing opened
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg32"));
  EXPECT_EQ(messages_.shown[0].kind, MsgKind::Confirmation);
  EXPECT_TRUE(opened_.empty());
  Trigger(w, w.Menus().runEntry);  // Yes: the desktop offers its own choice
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(opened_, std::vector<std::string>{work + "Copies/{app}/readme_en.txt"});
}

TEST_F(EntriesTest, InstallerPropertiesShowTheInstallerFileItself) {
  ui::MainWindow& w = StartOn(kDemo);
  Trigger(w, w.Menus().installerFileProperties);
  ui::EntryPropertiesDialog* dialog = PropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("PropFile")->text().toStdString(), w.State().LoadedInstaller);
  // Non-digits are stripped from the size label, so its formatting does not matter; the rest must
  // equal the size on disk.
  EXPECT_EQ(dialog->findChild<QLabel*>("PropSize")->text().remove(QRegularExpression("[^0-9]")).toStdString(),
            std::to_string(fs::file_size(kDemo)));
  // The installer file has no listed date, so that label does not exist.
  EXPECT_EQ(dialog->findChild<QLabel*>("PropListedDate"), nullptr);
  EXPECT_FALSE(w.findChild<QDialog*>("TForm10") && w.findChild<QDialog*>("TForm10")->isVisible());
  EXPECT_TRUE(messages_.shown.empty());
  dialog->close();

  // A loaded installer that is gone since: Msg70 with its path.
  w.State().LoadedInstaller = w.State().WorkFolder + "gone.exe";
  Trigger(w, w.Menus().installerFileProperties);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("gone.exe"), std::string::npos);
  EXPECT_EQ(messages_.shown[0].kind, MsgKind::Error);
}

TEST_F(EntriesTest, ExternalEditorsGetTheCopyAsOneArgument) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string work = w.State().WorkFolder;
  Select({Row("config.ini")});

  // Not assigned: offered for configuration, nothing fetched.
  QSignalSpy configure(&w.EntryActions(), &ui::EntryActionCommands::editorConfigurationRequested);
  messages_.answers = {MsgResult::Yes};
  // Ctrl+1 asks for editor slot 1; with none assigned, the signal carries that slot's index.
  QTest::keyClick(w.ListView(), Qt::Key_1, Qt::ControlModifier);
  ASSERT_EQ(configure.size(), 1);
  EXPECT_EQ(configure[0][0].toInt(), 1);
  EXPECT_EQ(messages_.shown.back().text, w.Texts().Get("Msg45"));
  // No copy was fetched for an editor that was not set.
  EXPECT_FALSE(fs::exists(work + "Copies/{app}/config.ini"));

  w.Settings().editors.FileEditorPath[1] = "/bin/cat";
  // %1 becomes the copy's path as one argument, while the other words of the command stay separate
  // arguments.
  w.Settings().editors.FileEditorCmd[1] = "-n %1 --";
  Trigger(w, w.Menus().viewEntryInEditor[1]);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{"/bin/cat", "-n", work + "Copies/{app}/config.ini", "--"}));

  // The second view reuses the copy of the listed size: no unpacker run overwrites it.
  const std::string copy = ReadFile(work + "Copies/{app}/config.ini");
  // Same size, different bytes: a new fetch would show by restoring the original bytes.
  std::ofstream(work + "Copies/{app}/config.ini", std::ios::binary) << std::string(copy.size(), 'z');
  Trigger(w, w.Menus().viewEntryInEditor[1]);
  // The copy matches the listed size, so it is reused as it is.
  EXPECT_EQ(ReadFile(work + "Copies/{app}/config.ini"), std::string(copy.size(), 'z'));
  EXPECT_EQ(started_.size(), 2u);

  messages_.shown.clear();
  // A missing editor program gives Msg34 and nothing is started.
  w.Settings().editors.FileEditorPath[1] = temp_ + "no-such-editor";
  Trigger(w, w.Menus().viewEntryInEditor[1]);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, w.Texts().Get("Msg34"));
  EXPECT_EQ(started_.size(), 2u);
}

// "notepad.exe" stands for the system's text editor: the file is shown as text, never handed
// to whatever the desktop runs for its type (a program would be started).
TEST_F(EntriesTest, TheTextEditorShowsAProgramAsText) {
  ui::MainWindow& w = StartOn(kDemo);
  QSignalSpy shown(&w.EntryActions(), &ui::EntryActionCommands::textViewRequested);
  w.Settings().editors.FileEditorPath[0] = "notepad.exe";
  Select({Row("DemoApp.exe")});
  Trigger(w, w.Menus().viewEntryInEditor[0]);
  // The text view is asked for once, and nothing is opened or started.
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(EntriesTest, PropertiesShowTheExtractedFile) {
  ui::MainWindow& w = StartOn(kBundle);
  Select({Row("tool-setup.exe")});
  Trigger(w, w.Menus().entryProperties);
  ui::EntryPropertiesDialog* dialog = PropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  // The dialog's size must equal the listed byte count of the row.
  const std::string size = std::to_string(w.Files().Bytes(Row("tool-setup.exe")));
  EXPECT_EQ(dialog->findChild<QLabel*>("PropSize")->text().remove(QRegularExpression("[^0-9]")).toStdString(), size);
  ASSERT_NE(dialog->findChild<QLabel*>("PropVersion"), nullptr);  // the wrapper's version resource
  EXPECT_TRUE(dialog->findChild<QLabel*>("PropType")->text().startsWith("Windows program"));
  dialog->close();
}

TEST_F(EntriesTest, TryOpenStartsANewInstanceOnTheBundledInstaller) {
  ui::MainWindow& w = StartOn(kBundle);
  const std::string work = w.State().WorkFolder;
  // work ends with "/", so the first parent_path only drops the slash. For "/t/x/w/" that gives
  // "/t/x/w", then "/t/x", and area is "/t/x/".
  const std::string area = fs::path(work).parent_path().parent_path().string() + "/";
  // Wide enough that no status text makes the window grow between the start and the check.
  w.resize(1000, w.height());
  QCoreApplication::processEvents();

  Select({Row("tool-setup.exe")});
  // Runs as a job; WaitFor polls until it ends.
  w.EntryActions().TryOpenSelected();
  ASSERT_TRUE(WaitFor([&] { return !w.JobRunning(); }));
  ASSERT_EQ(instances_.size(), 1u);
  // instances_ records the arguments of each new instance, which are parsed back here.
  const StartupParameters parameters = ReadStartupParameters(instances_[0]);
  ASSERT_TRUE(parameters.workFolder);
  const std::string folder = *parameters.workFolder;
  EXPECT_EQ(folder.rfind(area, 0), 0u) << folder;
  // The bundled installer is extracted into TTO/ of the new instance's folder.
  EXPECT_EQ(parameters.installer, folder + "TTO/tool-setup.exe");
  EXPECT_TRUE(IsInnoSetupInstaller(parameters.installer));
  ASSERT_TRUE(parameters.posValue);
  // The position passed on is the window's frame geometry.
  const QRect frame = w.frameGeometry();
  EXPECT_EQ(ParsePosValue(*parameters.posValue),
            (WindowRect{frame.left(), frame.top(), frame.width(), frame.height()}));
  EXPECT_FALSE(parameters.forceLoad);
  // The row is marked as a bundled installer.
  EXPECT_EQ(Bundled("tool-setup.exe"), "bundled");
  EXPECT_TRUE(w.State().BundledFound);
  // The extraction's list is gone from the work folder.
  EXPECT_FALSE(fs::exists(work + "TTOList.txt"));

  // A slice set: the first slice with its followers.
  Select({Row("data-0.bin")});
  w.EntryActions().TryOpenSelected();
  ASSERT_TRUE(WaitFor([&] { return !w.JobRunning(); }));
  ASSERT_EQ(instances_.size(), 2u);
  const std::string slices = *ReadStartupParameters(instances_[1]).workFolder + "TTO/";
  // The followers are copied along with the first slice.
  for (const char* name : {"data-0.bin", "data-1.bin", "data-2.bin"}) EXPECT_TRUE(fs::exists(slices + name)) << name;

  // Not an installer: the warning, the row marked, nothing started.
  Select({Row("notes.exe")});
  w.EntryActions().TryOpenSelected();
  ASSERT_TRUE(WaitFor([&] { return !w.JobRunning(); }));
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, w.Texts().Get("Msg48"));
  // The row is marked "no" and no third instance starts.
  EXPECT_EQ(Bundled("notes.exe"), "no");
  EXPECT_EQ(instances_.size(), 2u);
  // Removes the folders the started instances were given.
  for (const auto& arguments : instances_) fs::remove_all(*ReadStartupParameters(arguments).workFolder);
}

}  // namespace tavrix::test
