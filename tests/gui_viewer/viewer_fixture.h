// A viewer over a settings file of its own, with a host and a message recorder.
#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "support/port_recorders.h"
#include "support/temp_folder.h"
#include "viewer/ui/viewer_status_bar.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui::test {

// Each test gets a fresh settings file in its own temporary folder, so options one test saves at
// close never reach another test.
class ViewerTest : public testing::Test {
 protected:
  // settings_ must exist before MakeViewer runs, because the window is handed a reference to it.
  void SetUp() override {
    settings_ = std::make_unique<SettingsFile>((dir_ / "tavrix.dat").string());
    viewer_ = MakeViewer();
  }
  // The viewer is destroyed while settings_, texts_ and messages_, which it was built on, still
  // exist.
  void TearDown() override {
    viewer_.reset();
  }

  // The host reports an installer as loaded and every view as enabled. Asking for a view records
  // its kind in requested_. Only Script and Registry then show script_ or registry_ in whatever
  // viewer_ holds at that moment.
  std::unique_ptr<ViewerWindow> MakeViewer() {
    ViewerHost host;
    host.installerLoaded = [] { return true; };
    host.viewEnabled = [](ViewKind) { return true; };
    host.showView = [this](ViewKind kind) {
      requested_.push_back(kind);
      if (kind == ViewKind::Script) viewer_->ShowContent(ScriptContent(script_));
      if (kind == ViewKind::Registry) viewer_->ShowContent(RegistryContent(registry_));
    };
    return std::make_unique<ViewerWindow>(*settings_, texts_, messages_, host);
  }

  QsciScintilla* Editor() const { return viewer_->Editor(); }
  long Send(unsigned msg, unsigned long w = 0, long l = 0) const { return Editor()->SendScintilla(msg, w, l); }
  long SelectionStart() const { return Send(QsciScintillaBase::SCI_GETSELECTIONSTART); }
  long SelectionEnd() const { return Send(QsciScintillaBase::SCI_GETSELECTIONEND); }
  QString Panel(int i) const { return viewer_->StatusPanels()->Text(i); }
  QAction* Action(const char* name) const { return viewer_->findChild<QAction*>(name); }
  std::string ReadFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs act on the first modal widget of type W once it is up. After 5 s without one the
  // test fails and every modal widget still open is closed, so the test never hangs.
  template <typename W>
  void WhenModal(std::function<void(W*)> act) {
    // The timer has no parent. It polls every 10 ms and deletes itself once it has acted or
    // reported a failure. A modal widget of another type is ignored until the 5 s are up.
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
      QWidget* modal = QApplication::activeModalWidget();
      // Past the limit, each tick closes one open modal widget and returns, so the timer keeps
      // running. The failure is added only on a tick that finds none left.
      if (clock->elapsed() > 5000) {
        if (modal) {
          modal->close();
          return;
        }
        ADD_FAILURE() << "the expected dialog did not come up";
      } else if (auto* w = qobject_cast<W*>(modal)) {
        act(w);
      } else {
        return;
      }
      timer->stop();
      timer->deleteLater();
    });
    timer->start(10);
  }

  tavrix::test::TempFolder temp_;
  // Initialised from temp_, which is declared just above and so constructed first.
  std::filesystem::path dir_ = temp_.Dir();
  std::unique_ptr<SettingsFile> settings_;
  LanguageTexts texts_;
  tavrix::test::MessageRecorder messages_;
  std::unique_ptr<ViewerWindow> viewer_;
  std::vector<ViewKind> requested_;
  std::string script_ = "[Setup]\r\nAppName=x\r\n";
  std::string registry_ = "Windows Registry Editor Version 5.00\r\n";
};

}  // namespace tavrix::ui::test
