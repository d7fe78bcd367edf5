// The extraction job from the window: Stop during a run, the closing report and its end
// action, the dialog's refusals, DestName renaming, and a hostile package that must not
// write anything outside the chosen folder.
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ui/progress_strip.h"
#include "app/ui/status_bar.h"
#include "contents/ui/file_list_model.h"
#include "extract_window_fixture.h"
#include "package/package_writer.h"
#include "settings/settings_file.h"

namespace tavrix::test {
namespace {

// A program folder whose unpacker answers a list extraction by printing the marks of many files
// slowly and never ending by itself; everything else goes to the stand-in.
std::string SlowExtractionProgram(const std::string& temp) {
  const std::string folder = temp + "program/";
  fs::create_directories(folder);
  std::ofstream recording(temp + "marks.txt", std::ios::binary);
  recording << "; Version detected: 5500\n";
  for (int i = 1; i <= 2000; ++i) recording << "#" << i << " {app}\\file" << i << ".dat\n";
  recording.close();
  // The open's own runs (details, listing, the script fetch) go to the stand-in; only a
  // run with a list file, the selected-files extraction, is answered slowly.
  std::ofstream(folder + "innounp.exe") << "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in @*) exec \"" << kBin
                                        << "fake-unpacker\" --chunk 200 --delay-ms 20 --hang \"" << temp
                                        << "marks.txt\" ;; esac; done\nexec \"" << kBin << "innounp.exe\" \"$@\"\n";
  chmod((folder + "innounp.exe").c_str(), 0755);
  return folder;
}

TEST_F(ExtractWindowTest, StopDuringTheRunLeavesAUsableWindowAndNoReport) {
  ui::MainWindow& w = StartOn(kDemo, SlowExtractionProgram(temp_));
  w.ListView()->selectAll();
  const ui::Gauge* gauge = w.findChild<ui::Gauge*>("Gauge1");
  ASSERT_NE(gauge, nullptr);
  bool stopPressed = false;
  QTimer stopper;
  stopper.setInterval(10);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    // Stop once the run is under way and the bar has moved.
    if (stopPressed || !w.State().BusyFlag || gauge->Position() == 0) return;
    EXPECT_TRUE(w.Menus().stopAction->isVisible());
    EXPECT_FALSE(w.Menus().extractAction->isVisible());
    EXPECT_FALSE(w.ListView()->isEnabled());
    EXPECT_TRUE(fs::exists(w.State().WorkFolder + "FilesList.txt"));
    stopPressed = true;
    w.Menus().stopButton->click();
  });
  stopper.start();
  ASSERT_TRUE(ExtractWithButton([&] { Control<QRadioButton>("RadioButton2")->setChecked(true); }));
  EXPECT_TRUE(stopPressed);
  EXPECT_EQ(w.Extraction()->LastJob().outcome, RunOutcome::Stopped);
  EXPECT_EQ(messages_.Report(), nullptr);
  EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(fs::exists(w.State().WorkFolder + "FilesList.txt"));
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_FALSE(w.State().StopFlag);
  EXPECT_TRUE(w.Menus().extractAction->isVisible());
  EXPECT_FALSE(w.Menus().stopAction->isVisible());
  EXPECT_TRUE(w.ListView()->isEnabled());
  EXPECT_EQ(w.StatusPanels()->Text(StatusPanel::Activity).toStdString(),
            w.Texts().Get("MainSbt5") + " " + w.Texts().Get("MainSbt6"));
  EXPECT_TRUE(w.isVisible());
}

TEST_F(ExtractWindowTest, ReportOffersTheStoredEndActionAndTheChoiceIsCarriedOut) {
  SettingsFile(temp_ + "tavrix.dat").WriteSetting("Options", "MsgDlgRadioAction", "2");
  ui::MainWindow& w = StartOn(kDemo);
  for (QAction* dump : {w.Menus().dumpRegistry, w.Menus().dumpCode, w.Menus().dumpIni}) dump->setChecked(true);
  ASSERT_TRUE(w.Menus().codeView->isEnabled());
  messages_.endAction = 3;  // open the folder and close the program
  ASSERT_TRUE(ExtractWithButton());
  const MessageRequest* report = messages_.Report();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->defaultChoice, 2);
  EXPECT_EQ(report->owner, "TForm1");
  // The section dumps are written and named in the report.
  for (const char* key : {"Msg11", "Msg13", "Msg15"})
    EXPECT_NE(report->text.find(w.Texts().Get(key)), std::string::npos) << key << "\n" << report->text;
  EXPECT_EQ(ReadBytes(out_ + "dump.reg").rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
  EXPECT_NE(ReadBytes(out_ + "code.txt").find("INITIALIZESETUP"), std::string::npos) << ReadBytes(out_ + "code.txt");
  EXPECT_NE(ReadBytes(out_ + "{dumpedinifiles}/{app}/config.ini").find("[General]"), std::string::npos);
  EXPECT_EQ(opened_, std::vector<std::string>{out_});
  EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }));
  EXPECT_EQ(SettingsFile(temp_ + "tavrix.dat").ReadSetting("Options", "MsgDlgRadioAction", ""), "3");
}

// Between Continue and the job's start the window is busy: a drop of another installer, a
// recent file and a second Extract are refused with a word, and the job extracts the
// installer the user confirmed into its own folder.
TEST_F(ExtractWindowTest, CommandsInTheGapAfterContinueAreRefusedAndTheConfirmedJobRuns) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string other = std::string(TAVRIX_SAMPLES_DIR) + "/bundle.exe";
  const int jobsBefore = w.Extraction()->JobsRun();
  bool answered = false, inGap = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!answered && Dialog().isVisible()) {
      answered = true;
      Control<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(out_));
      Control<QComboBox>("ComboBox2")->setEditText(QString());
      Control<QPushButton>("Button3")->click();
      return;
    }
    if (!answered || inGap || Dialog().isVisible()) return;
    inGap = w.Extraction()->JobsRun() == jobsBefore && !w.JobRunning();
    if (!inGap) return;
    w.DropFiles({other});
    w.Menus().extractButton->click();
    poll.stop();
  });
  poll.start();
  w.Menus().extractButton->click();
  ASSERT_TRUE(WaitFor([&] { return w.Extraction()->JobsRun() > jobsBefore && !w.State().BusyFlag; }));
  ASSERT_TRUE(inGap);
  EXPECT_EQ(w.State().LoadedInstaller, kDemo);
  EXPECT_FALSE(Dialog().isVisible());
  const std::vector<std::string> expected = {w.Texts().Get("Msg22"), w.Texts().Get("Msg22")};
  std::vector<std::string> refusals;
  for (const MessageRequest& m : messages_.shown)
    if (!m.showChoices) refusals.push_back(m.text);
  EXPECT_EQ(refusals, expected);
  ASSERT_NE(messages_.Report(), nullptr);
  EXPECT_EQ(ReadBytes(out_ + "{app}/readme_en.txt"),
            ReadBytes(std::string(TAVRIX_SOURCE_DIR) + "/samples/demo/files/{app}/readme_en.txt"));
}

TEST_F(ExtractWindowTest, ContinueRefusalsKeepTheDialogOpen) {
  ui::MainWindow& w = StartOn(kDemo);
  const std::string blocker = temp_ + "file-in-the-way";
  std::ofstream(blocker) << "x";
  struct Refusal {
    std::string destination;
    const char* key;
  };
  const Refusal refusals[] = {{"", "Msg61"}, {blocker + "/sub", "Msg62"}};
  std::vector<std::string> keys;
  bool done = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done || !Dialog().isVisible()) return;
    done = true;
    for (const Refusal& r : refusals) {
      const std::size_t before = messages_.shown.size();
      Control<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(r.destination));
      Control<QPushButton>("Button3")->click();
      EXPECT_TRUE(Dialog().isVisible()) << r.key;
      ASSERT_EQ(messages_.shown.size(), before + 1) << r.key;
      EXPECT_EQ(messages_.shown.back().owner, "TForm4");
      const std::string pattern = w.Texts().Get(r.key);
      const std::string head = pattern.substr(0, pattern.find("%s"));
      EXPECT_EQ(messages_.shown.back().text.rfind(head, 0), 0u) << r.key << ": " << messages_.shown.back().text;
    }
    Control<QPushButton>("Button2")->click();
  });
  poll.start();
  w.Menus().extractButton->click();
  EXPECT_TRUE(done);
  EXPECT_FALSE(Dialog().isVisible());
  QTest::qWait(0);
  EXPECT_FALSE(w.findChild<QTimer*>("Timer2")->isActive());
  EXPECT_EQ(w.Extraction()->JobsRun(), 0);
  EXPECT_EQ(messages_.Report(), nullptr);
}

// Every file and link below root, with contents (links as "-> target").
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (entry.is_symlink()) files[path] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file()) files[path] = ReadBytes(path);
    else files[path] = "<dir>";
  }
  return files;
}

// A package made by the packer whose names and script try to write outside the folder.
std::string HostilePackage(const std::string& folder) {
  package::WriteSpec spec;
  spec.script =
      "[Setup]\r\nAppName=Hostile\r\n"
      "[Files]\r\n"
      "Source: \"{app}\\good.txt\"; DestDir: \"{app}\"; DestName: \"renamed.txt\"\r\n"
      "Source: \"{app}\\a.txt\"; DestDir: \"{app}\"; DestName: \"..\"\r\n"
      "Source: \"{app}\\b.txt\"; DestDir: \"..\\..\\outside\"; DestName: \"b2.txt\"\r\n"
      "Source: \"{app}\\one.txt\"; DestDir: \"{app}\"; DestName: \"same.txt\"\r\n"
      "Source: \"{app}\\two.txt\"; DestDir: \"{app}\"; DestName: \"same.txt\"\r\n"
      "Source: \"{app}\\link\\secret.txt\"; DestName: \"pwned.txt\"\r\n"
      "[INI]\r\n"
      "Filename: \"..\\..\\..\\evil.ini\"; Section: \"S\"; Key: \"K\"; String: \"V\"\r\n"
      "Filename: \"{app}\\fine.ini\"; Section: \"S\"; Key: \"K\"; String: \"V\"\r\n";
  const std::vector<std::string> names = {"{app}\\good.txt", "{app}\\a.txt", "{app}\\b.txt",
                                          "{app}\\one.txt",  "{app}\\two.txt", "..\\..\\evil.txt",
                                          "{app}\\..\\..\\..\\escape.txt"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string content = "content of " + names[i];
    spec.items.push_back({[content](std::string& bytes, std::string&) { bytes = content; return true; }, false});
    spec.entries.push_back({names[i], "2020.01.01 00:00", static_cast<std::uint32_t>(i)});
  }
  std::string error;
  const std::string path = folder + "hostile.exe";
  EXPECT_TRUE(package::WritePackage(spec, path, error)) << error;
  return path;
}

TEST_F(ExtractWindowTest, HostilePackageWritesNothingOutsideTheChosenFolder) {
  const std::string outside = temp_ + "outside/";
  fs::create_directories(outside);
  std::ofstream(outside + "secret.txt") << "secret";
  std::ofstream(outside + "same.txt") << "outside";
  // Links planted in the folder before the job: a folder and a rename target leading out.
  fs::create_directories(out_ + "{app}");
  ASSERT_EQ(symlink(outside.c_str(), (out_ + "{app}/link").c_str()), 0);
  ASSERT_EQ(symlink((outside + "same.txt").c_str(), (out_ + "{app}/same.txt").c_str()), 0);
  const std::string installer = HostilePackage(temp_);
  ui::MainWindow& w = StartOn(installer);
  const auto before = Snapshot(temp_);
  auto outsideUnchanged = [&] {
    const auto after = Snapshot(temp_);
    for (const auto& [path, content] : after) {
      if (path.rfind(out_, 0) == 0 || path.rfind(w.State().WorkFolder, 0) == 0 || path == temp_ + "tavrix.dat") continue;
      EXPECT_EQ(before.count(path) ? before.at(path) : "<new>", content) << path;
    }
    for (const auto& [path, content] : before) {
      if (path.rfind(out_, 0) == 0) continue;
      EXPECT_TRUE(after.count(path)) << "gone: " << path;
    }
  };

  // DestName renaming with the INI dump: hostile renames and INI names are refused.
  w.Menus().dumpIni->setChecked(true);
  ASSERT_TRUE(ExtractWithButton([&] {
    auto* rename = Control<QCheckBox>("CheckBox2");
    EXPECT_TRUE(rename->isVisibleTo(&Dialog()));
    rename->setChecked(true);
  }));
  outsideUnchanged();
  EXPECT_EQ(ReadBytes(out_ + "{app}/renamed.txt"), "content of {app}\\good.txt");
  EXPECT_EQ(ReadBytes(out_ + "{app}/a.txt"), "content of {app}\\a.txt");
  EXPECT_EQ(ReadBytes(outside + "same.txt"), "outside");
  const MessageRequest* report = messages_.Report();
  ASSERT_NE(report, nullptr);
  EXPECT_NE(report->text.find("{app}\\a.txt"), std::string::npos) << report->text;
  EXPECT_NE(report->text.find("evil.ini"), std::string::npos) << report->text;
  EXPECT_TRUE(fs::exists(out_ + "{dumpedinifiles}"));

  // All files: the unpacker refuses the names that lead out; still nothing outside.
  messages_.shown.clear();
  ASSERT_TRUE(ExtractWithButton([&] { Control<QCheckBox>("CheckBox2")->setChecked(false); }));
  outsideUnchanged();
  EXPECT_FALSE(fs::exists(temp_ + "escape.txt"));
  EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
  EXPECT_FALSE(w.State().BusyFlag);
  EXPECT_TRUE(w.ListView()->isEnabled());
}

TEST_F(ExtractWindowTest, TheWindowKeepsItsWidthOverExtractions) {
  ui::MainWindow& w = StartOn(kDemo);
  for (QAction* dump : {w.Menus().dumpRegistry, w.Menus().dumpIni}) dump->setChecked(true);
  // As narrow as the window goes: a status text that needed more room would push it wider.
  w.resize(w.minimumSizeHint().width(), w.height());
  QApplication::processEvents();
  const int width = w.width();
  for (int run = 1; run <= 2; ++run) {
    out_ = temp_ + "out" + std::to_string(run) + "/";
    ASSERT_TRUE(ExtractWithButton());
    QApplication::processEvents();
    EXPECT_EQ(w.width(), width) << "after extraction " << run;
  }
}

}  // namespace
}  // namespace tavrix::test
