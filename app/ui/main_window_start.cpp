// The main window's start-up after construction and its close sequence.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <ctime>
#include <filesystem>

#include "app/startup.h"
#include "app/startup_parameters.h"
#include "app/ui/main_menus.h"
#include "app/ui/list_selection.h"
#include "app/ui/main_window.h"
#include "app/ui/window_jobs.h"
#include "contents/ui/list_search_bar.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/window_commands.h"
#include "app/unpacker_choice.h"
#include "extract/ui/log_window.h"
#include "settings/interface_language.h"
#include "settings/ui/language_menu.h"
#include "settings/ui/window_placement.h"

namespace tavrix::ui {

// Start-up runs in a fixed order: placement from the parameters, the work folder parameter,
// showing the window, the language, then the work folder and unpacker preparation. closed_ is
// checked again after each step that can show a message.
void MainWindow::Start(const std::vector<std::string>& args) {
  const StartupParameters params = ReadStartupParameters(args);
  // If PlaceByPosValue yields nothing, the window keeps the position it already has.
  if (params.posValue) {
    if (auto placed = PlaceByPosValue(*params.posValue, {x(), y(), width(), height()}))
      PlaceInsideScreen(this, *placed);
  }
  ApplyWorkFolderParameter(params, state_);

  // The show step.
  if (settings_.MainZoomed) showMaximized();
  else show();
  const auto applied = language_->ApplyAtStartup(settings_.CurrentLanguage);
  // A close asked for during a start-up message (a termination signal) ends the start-up
  // there: nothing more is made that the close sequence would not remove.
  if (closed_) return;
  languageMenu_->Check(applied ? *applied : std::string());
  SetInitialStatus();
  ApplyTexts();
  windowCommands_->CheckAssociationAtStart();

  // PrepareWorkFolder is handed the current local time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Without a work folder, drops are refused; start-up still goes on.
  if (!PrepareWorkFolder(state_, setup_.tempFolder, local, *messages_, texts_)) AcceptDrops(false);
  if (closed_) return;
  // On success, the unpacker version is read from the program folder path plus the file name. The
  // texts are then applied a second time.
  if (PrepareUnpacker(state_, settings_.custom.InnoUnpCustomName, *messages_, texts_)) {
    unpackerVersion_ = UnpackerVersion(state_.ProgramFolder + state_.UnpackerFileName);
    ApplyTexts();
  } else {
    AcceptDrops(false);
  }
  if (closed_) return;
  if (list_->isEnabled()) list_->setFocus();

  ReportMissingInstaller(params, *messages_, texts_);
  if (!closed_ && OpensAtStartup(params, state_)) {
    std::error_code ec;
    // The installer path is made absolute and normalised before the job captures it by value.
    const std::string path = std::filesystem::absolute(params.installer, ec).lexically_normal().string();
    const bool force = params.forceLoad;
    jobs_->Run([this, path, force] { pipeline_->OpenInstaller(path, OpenEntry::StartUp, force); });
  }
}

// Closes at most 16 modal widgets. The guard ends the loop even if a modal widget keeps
// reappearing or refuses to close. close() then goes through closeEvent.
void MainWindow::CloseOnRequest() {
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    modal->close();
  }
  close();
}

// A close while a job runs is postponed: the stop flag is set, CloseAfterJob is asked for, and the
// event is ignored. Only a close with no job running tears down and saves.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  state_.StopFlag = true;
  closeRequested_ = true;
  AcceptDrops(false);
  if (jobs_->Running()) {
    jobs_->CloseAfterJob();
    event->ignore();
    return;
  }
  // closed_ is set before teardown. A later close is then accepted at once, and Start stops at its
  // next check.
  closed_ = true;
  jobs_->WindowClosed();
  elapsedTimer_->stop();
  StoreWindowState();
  SaveMainSettings(settingsFile_, settings_, colors_);
  if (logWindow_->isVisible()) logWindow_->close();
  views_->CloseWindows();
  windowCommands_->CloseWindows();
  DeleteWorkFiles(state_, setup_.tempFolder);
  event->accept();
}

// The geometry is stored only when the window is not maximised, so the maximised size never
// replaces the normal one.
void MainWindow::StoreWindowState() {
  MainSettings& s = settings_;
  s.MainZoomed = isMaximized();
  if (!s.MainZoomed) {
    s.MainLeft = x();
    s.MainTop = y();
    s.MainWidth = width();
    s.MainHeight = height();
  }
  // Stores the widths of the first four list columns.
  for (int i = 0; i < 4; ++i)
    s.ColumnWidths[static_cast<std::size_t>(i)] = list_->horizontalHeader()->sectionSize(i);
  s.RecentFiles = recent_.Paths();
  s.MainSearchVisible = !searchBar_->isHidden();
  s.MainSearchPhrase = searchBox_->text().toStdString();
  s.MainFolderTree = menus_->folderTree->isChecked();
  s.MainFolderTreeSubfolders = menus_->includeSubfolders->isChecked();
  const QAction* units[] = {menus_->sizesMixed, menus_->sizesInBytes, menus_->sizesInKb, menus_->sizesInMb};
  // Each option group stores the index of its checked action. If none is checked, the stored value
  // is left unchanged.
  for (int i = 0; i < 4; ++i)
    if (units[i]->isChecked()) s.ListViewUnits = i;
  s.LoadDirNames = menus_->loadFolderNames->isChecked();
  s.ProcessEmbeddedFiles = menus_->processEmbeddedFiles->isChecked();
  s.DumpRegSection = menus_->dumpRegistry->isChecked();
  s.DumpCodeSection = menus_->dumpCode->isChecked();
  s.DumpINISection = menus_->dumpIni->isChecked();
  s.AutodetectEncFiles = menus_->autodetectEncrypted->isChecked();
  for (int i = 0; i < 4; ++i)
    if (menus_->titleModes[static_cast<std::size_t>(i)]->isChecked()) s.MainWindowTitle = i;
  // DefaultDnDBehavior is true only when the second drag-and-drop mode is checked.
  s.DefaultDnDBehavior = menus_->dndModes[1]->isChecked();
  for (int i = 0; i < 3; ++i)
    if (menus_->onTopModes[static_cast<std::size_t>(i)]->isChecked()) s.ChildWindowsOnTop = i;
  s.ListViewGridlines = menus_->showGridLines->isChecked();
  s.ListViewLocaleDates = menus_->localeDates->isChecked();
  s.SelectionMode = selection_->ModeOn();
}

}  // namespace tavrix::ui
