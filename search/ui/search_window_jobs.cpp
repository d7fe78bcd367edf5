// The installer search window's operations off its thread, and its stored settings.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "search/ui/search_list_model.h"
#include "search/ui/search_window.h"
#include "settings/centering.h"
#include "settings/ui/window_placement.h"
#include "settings/private_mode.h"
#include "settings/setting_access.h"

namespace tavrix::ui {

namespace {

// The settings section that every key of this window is stored under.
constexpr std::string_view kOptions = SettingSection::Options;

}  // namespace

void InstallerSearchWindow::BeginOperation(bool marquee) {
  // Clears stop_ and scanning_ for the new operation; a range of 0 to 0 makes the bar show a busy
  // indicator instead of progress. The list is disabled so no row can be opened while results
  // arrive.
  busy_ = true;
  stop_ = false;
  scanning_ = false;
  if (marquee) progress_->setRange(0, 0);
  progress_->show();
  view_->setEnabled(false);
  stopTimer_->start();
}

void InstallerSearchWindow::RunJob(std::function<void()> job) {
  // QThread::create runs the job once; finished is emitted from the worker thread, so EndOperation
  // reaches the window thread as a queued call. The thread is a child of the window.
  worker_ = QThread::create(std::move(job));
  worker_->setParent(this);
  connect(worker_, &QThread::finished, this, &InstallerSearchWindow::EndOperation);
  drainTimer_->start();
  worker_->start();
}

// Takes over what the worker found since the last call; only this thread touches the list.
void InstallerSearchWindow::Drain() {
  std::vector<std::string> paths;
  std::vector<std::pair<std::size_t, bool>> results;
  {
    // Swapping under the lock keeps it short; the worker goes on filling the emptied vectors.
    std::lock_guard<std::mutex> lock(mutex_);
    paths.swap(foundPaths_);
    results.swap(results_);
  }
  if (!paths.empty()) {
    const std::size_t before = list_.Items().size();
    for (const std::string& path : paths) list_.Add(path);
    model_->RowsAppended(before);
    UpdateTotal();
  }
  if (results.empty()) return;
  // One change notice and one progress step for the whole batch.
  std::size_t first = results.front().first, last = first;
  // For example, results for indexes 7, 3 and 9 give RowsChanged(3, 9) and a progress value of 9,
  // the last in the batch rather than the highest.
  for (const auto& [index, installer] : results) {
    list_.SetResult(index, installer);
    first = std::min(first, index);
    last = std::max(last, index);
  }
  model_->RowsChanged(first, last);
  progress_->setValue(static_cast<int>(results.back().first));
}

void InstallerSearchWindow::EndOperation() {
  // The drain timer stops before the final Drain, which picks up anything queued after its last
  // tick; the finished thread is deleted later because its own signal called this.
  drainTimer_->stop();
  if (worker_) {
    worker_->deleteLater();
    worker_ = nullptr;
  }
  Drain();
  // Read before stop_ is reset, to tell a stopped scan from a completed one; only a scan that ran
  // to the end beeps.
  const bool stopped = stop_;
  stopTimer_->stop();
  progress_->hide();
  // Restores a real range after a busy indicator so the next scan starts from a plain bar.
  progress_->setRange(0, 100);
  progress_->reset();
  view_->setEnabled(true);
  view_->setFocus();
  startAction_->setVisible(true);
  stopAction_->setVisible(false);
  if (scanning_) {
    // Only a scan recounts installers; an add changes only the total.
    list_.RecountInstallers();
    UpdateInstallers();
    if (!stopped) QApplication::beep();
  }
  UpdateTotal();
  scanning_ = false;
  busy_ = false;
  stop_ = false;
  emit operationFinished();
}

void InstallerSearchWindow::ReadSettings() {
  // Set first, so SaveSettings knows the settings were read.
  settingsRead_ = true;
  const IniImage image = settings_.Load();
  const SystemColors colors;
  const SettingReader read(image, colors);
  const int width = read.Integer(kOptions, "InnoRsrchWidth");
  const int height = read.Integer(kOptions, "InnoRsrchHeight");
  // Used when no primary screen is found.
  QRect area(0, 0, 1024, 768);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  // Centred on the screen by default: a 1920 by 1080 area and an 800 by 600 window give 560, 240.
  // With a parent, SecondaryWindowPosition places it by the main window instead, and stored left
  // and top override either.
  WindowPoint place{area.width() / 2 - width / 2, area.height() / 2 - height / 2};
  if (const QWidget* main = parentWidget())
    place = SecondaryWindowPosition({main->x(), main->y(), main->width(), main->height()}, width, height,
                                    area.width(), area.height());
  PlaceInsideScreen(this, {read.Integer(kOptions, "InnoRsrchLeft", place.left),
                          read.Integer(kOptions, "InnoRsrchTop", place.top), width, height});
  if (read.Flag(kOptions, "InnoRsrchZoomed")) setWindowState(Qt::WindowMaximized);
  processAll_->setChecked(read.Flag(kOptions, "InnoRsrchProcessAllFiles"));
  processSubfolders_->setChecked(read.Flag(kOptions, "InnoRsrchProcessSubFolders"));
  lastDir1_ = QString::fromStdString(StartFolder(privateMode_, read.Text(kOptions, "InnoRsrchLastDir1")));
  lastDir2_ = QString::fromStdString(StartFolder(privateMode_, read.Text(kOptions, "InnoRsrchLastDir2")));
}

// Errors while writing are of no concern to the user here.
void InstallerSearchWindow::SaveSettings() {
  // A window never shown leaves the stored values alone instead of writing geometry that was never
  // placed.
  if (!settingsRead_) return;
  const bool zoomed = isMaximized();
  const QRect normal = geometry();
  const QPoint corner = pos();
  settings_.Update([&](IniImage& image) {
    WriteFlag(image, kOptions, "InnoRsrchZoomed", zoomed);
    // While maximized only the flag is written, keeping the last normal position and size.
    if (!zoomed) {
      WriteInteger(image, kOptions, "InnoRsrchLeft", corner.x());
      WriteInteger(image, kOptions, "InnoRsrchTop", corner.y());
      WriteInteger(image, kOptions, "InnoRsrchWidth", normal.width());
      WriteInteger(image, kOptions, "InnoRsrchHeight", normal.height());
    }
    WriteFlag(image, kOptions, "InnoRsrchProcessAllFiles", processAll_->isChecked());
    WriteFlag(image, kOptions, "InnoRsrchProcessSubFolders", processSubfolders_->isChecked());
    WriteText(image, kOptions, "InnoRsrchLastDir1", ValueForSave(privateMode_, "InnoRsrchLastDir1", lastDir1_.toStdString()));
    WriteText(image, kOptions, "InnoRsrchLastDir2", ValueForSave(privateMode_, "InnoRsrchLastDir2", lastDir2_.toStdString()));
  });
}

}  // namespace tavrix::ui
