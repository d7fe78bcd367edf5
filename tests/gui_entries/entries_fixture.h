// The main window on a sample installer, with the desktop's starts and the beep recorded.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ui/window_services.h"
#include "app/ui/main_window.h"
#include "contents/ui/file_list_model.h"
#include "support/port_recorders.h"
#include "support/window_fixture.h"

namespace tavrix::test {

namespace fs = std::filesystem;

inline const std::string kSamples = TAVRIX_SAMPLES_DIR;
inline const std::string kBin = TAVRIX_BIN_DIR;

// The file is read in binary mode, so contents compare byte for byte. A path that cannot be opened
// yields an empty string.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture builds the main window with every desktop hook replaced by a recorder. Beeps,
// started programs, desktop opens and new instances are counted or stored, and never reach the
// real desktop.
class EntriesTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // This is the default unpacker folder. Subclasses may change it after calling this SetUp,
    // provided they do so before Make.
    programFolder_ = kBin + "/";
  }

  ui::MainWindow& Make() {
    MakeWindow(WindowSetup(messages_, programFolder_));
    ui::DesktopHooks& hooks = window_->Services().desktop;
    hooks.beep = [this] { ++beeps_; };
    // Each start records its argument list and reports success, so no program is actually
    // launched.
    hooks.starter.start = [this](const std::vector<std::string>& arguments) {
      started_.push_back(arguments);
      return true;
    };
    hooks.starter.openWithDesktop = [this](const std::string& path) {
      opened_.push_back(path);
      return true;
    };
    // The answer is whatever associated_ holds, so a test can make the desktop report no program
    // for a file.
    hooks.starter.hasAssociatedProgram = [this](const std::string&) { return associated_; };
    hooks.starter.startNewInstance = [this](const std::vector<std::string>& arguments) {
      instances_.push_back(arguments);
      return true;
    };
    return *window_;
  }

  // Starts on an installer and waits until its list is in.
  ui::MainWindow& StartOn(const std::string& installer) {
    ui::MainWindow& w = Make();
    // A fixed size gives the pixel and scrolling checks the same layout in every test.
    w.resize(700, 420);
    w.show();
    // A failure to load the list is recorded, but the window is still returned, so the test goes
    // on.
    EXPECT_TRUE(StartAndWaitForList(w, installer));
    return w;
  }

  // The rows are searched in order, and the first row with an exactly equal name wins.
  std::size_t Row(const std::string& name) {
    FileList& files = window_->Files();
    for (std::size_t row = 0; row < files.Count(); ++row)
      if (files.Name(row) == name) return row;
    // An unknown name marks the test as failed and falls back to row 0, so the caller goes on with
    // a valid index.
    ADD_FAILURE() << "no row " << name;
    return 0;
  }

  void Select(const std::vector<std::size_t>& rows) {
    QTableView* view = window_->ListView();
    // The selection is replaced rather than added to. Each index selects its whole row.
    view->clearSelection();
    for (std::size_t row : rows)
      view->selectionModel()->select(view->model()->index(static_cast<int>(row), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  std::vector<std::size_t> Selected() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : window_->ListView()->selectionModel()->selectedRows())
      rows.push_back(static_cast<std::size_t>(index.row()));
    // Sorting lets callers compare against ascending vectors whatever order the view reports.
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Sub-value 4 holds the encryption state and sub-value 5 the bundled state.
  std::string Encryption(const std::string& name) { return window_->Files().SubValue(Row(name), 4); }
  std::string Bundled(const std::string& name) { return window_->Files().SubValue(Row(name), 5); }

  std::string programFolder_;
  MessageRecorder messages_;
  int beeps_ = 0;
  std::vector<std::vector<std::string>> started_;
  std::vector<std::string> opened_;
  // This flag is returned by the hasAssociatedProgram hook.
  bool associated_ = true;  // the desktop has a program for every file
  std::vector<std::vector<std::string>> instances_;
};

}  // namespace tavrix::test
