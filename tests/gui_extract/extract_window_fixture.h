// The main window started on an installer, with the Extract dialog answered by the test
// and the messages recorded: the extraction driven through the window's own commands.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/ui/extraction_commands.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "extract/ui/extract_dialog.h"
#include "support/window_fixture.h"

namespace tavrix::test {

namespace fs = std::filesystem;

inline const std::string kBin = std::string(TAVRIX_BIN_DIR) + "/";
inline const std::string kDemo = std::string(TAVRIX_SAMPLES_DIR) + "/demo.exe";

// Records every message; the closing report answers with the chosen end action, the
// others with their first button unless an answer is scripted.
class WindowMessages : public MessagePort {
 public:
  std::vector<MessageRequest> shown;
  int endAction = 4;
  std::function<int(const MessageRequest&)> answer;

  int MsgDlg(const MessageRequest& request) override {
    shown.push_back(request);
    if (answer) return answer(request);
    return request.showChoices ? endAction : MsgResult::Ok;
  }
  const MessageRequest* Report() const {
    for (const auto& r : shown)
      if (r.showChoices) return &r;
    return nullptr;
  }
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every regular file below folder, relative, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
  return files;
}

class ExtractWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    out_ = temp_ + "out/";
  }

  // Starts the window on installer; programFolder holds the unpacker (the stand-in's by default).
  ui::MainWindow& StartOn(const std::string& installer, const std::string& programFolder = kBin) {
    ui::MainWindow& w = MakeWindow(WindowSetup(messages_, programFolder));
    EXPECT_TRUE(StartAndWaitForList(w, installer));
    // Only what the tests ask for: no embedded files, no section dumps.
    for (QAction* a : {w.Menus().processEmbeddedFiles, w.Menus().dumpRegistry, w.Menus().dumpIni})
      a->setChecked(false);
    w.Extraction()->SetFolderOpener([this](const std::string& folder) { opened_.push_back(folder); });
    return w;
  }

  ui::ExtractDialog& Dialog() { return *window_->Extraction()->Dialog(); }
  template <typename T>
  T* Control(const char* name) {
    T* control = Dialog().findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Opens the dialog through trigger, lets answer set it up once it shows, then Continue;
  // waits for the job that follows to end. False when no job ran.
  bool Extract(const std::function<void()>& trigger, const std::function<void()>& answer = {}) {
    ui::MainWindow& w = *window_;
    const int jobsBefore = w.Extraction()->JobsRun();
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (answered || !Dialog().isVisible()) return;
      answered = true;
      Control<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(out_));
      folderNameShown_ = Control<QComboBox>("ComboBox2")->currentText().toStdString();
      Control<QComboBox>("ComboBox2")->setEditText(QString());  // straight into the folder
      if (answer) answer();
      if (Dialog().isVisible()) Control<QPushButton>("Button3")->click();
    });
    poll.start();
    trigger();
    const bool ran = WaitFor([&] { return answered && !Dialog().isVisible(); }) &&
                     WaitFor([&] { return w.Extraction()->JobsRun() > jobsBefore && !w.State().BusyFlag; });
    poll.stop();
    return ran;
  }
  bool ExtractWithButton(const std::function<void()>& answer = {}) {
    return Extract([this] { window_->Menus().extractButton->click(); }, answer);
  }

  std::string out_;
  std::string folderNameShown_;  // the folder name the dialog offered
  WindowMessages messages_;
  std::vector<std::string> opened_;
};

}  // namespace tavrix::test
