// The main window on a sample installer, with the desktop's starts and the beep recorded.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ui/entry_commands.h"
#include "app/ui/main_window.h"
#include "contents/ui/file_list_model.h"
#include "support/port_recorders.h"

namespace tavrix::test {

namespace fs = std::filesystem;

inline const std::string kSamples = TAVRIX_SAMPLES_DIR;
inline const std::string kBin = TAVRIX_BIN_DIR;

template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 15000) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrix-entries-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = std::string(pattern) + "/";
    programFolder_ = kBin + "/";
  }
  void TearDown() override {
    if (window_) window_->close();
    window_.reset();
    fs::remove_all(temp_);
  }

  ui::MainWindow& Make() {
    ui::MainWindowSetup setup;
    setup.programFolder = programFolder_;
    setup.settingsPath = temp_ + "tavrix.dat";
    setup.tempFolder = temp_;
    setup.languagesPath = "-";
    setup.messages = &messages_;
    window_ = std::make_unique<ui::MainWindow>(setup);
    ui::EntryCommands::Hooks& hooks = window_->Entries().TestHooks();
    hooks.beep = [this] { ++beeps_; };
    hooks.starter.start = [this](const std::vector<std::string>& arguments) {
      started_.push_back(arguments);
      return true;
    };
    hooks.starter.openWithDesktop = [this](const std::string& path) {
      opened_.push_back(path);
      return true;
    };
    hooks.starter.startNewInstance = [this](const std::vector<std::string>& arguments) {
      instances_.push_back(arguments);
      return true;
    };
    return *window_;
  }

  // Starts on an installer and waits until its list is in.
  ui::MainWindow& StartOn(const std::string& installer) {
    ui::MainWindow& w = Make();
    w.resize(700, 420);
    w.show();
    w.Start({installer});
    EXPECT_TRUE(WaitFor([&] { return w.Files().Count() > 0 && !w.State().BusyFlag; }));
    return w;
  }

  std::size_t Row(const std::string& name) {
    FileList& files = window_->Files();
    for (std::size_t row = 0; row < files.Count(); ++row)
      if (files.Name(row) == name) return row;
    ADD_FAILURE() << "no row " << name;
    return 0;
  }

  void Select(const std::vector<std::size_t>& rows) {
    QTableView* view = window_->ListView();
    view->clearSelection();
    for (std::size_t row : rows)
      view->selectionModel()->select(view->model()->index(static_cast<int>(row), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  std::vector<std::size_t> Selected() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : window_->ListView()->selectionModel()->selectedRows())
      rows.push_back(static_cast<std::size_t>(index.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  std::string Encryption(const std::string& name) { return window_->Files().SubValue(Row(name), 4); }
  std::string Bundled(const std::string& name) { return window_->Files().SubValue(Row(name), 5); }

  std::string temp_;
  std::string programFolder_;
  MessageRecorder messages_;
  std::unique_ptr<ui::MainWindow> window_;
  int beeps_ = 0;
  std::vector<std::vector<std::string>> started_;
  std::vector<std::string> opened_;
  std::vector<std::vector<std::string>> instances_;
};

}  // namespace tavrix::test
