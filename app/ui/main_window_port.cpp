// What the open pipeline changes in the main window.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "app/ui/extraction_commands.h"
#include "app/ui/folder_tree_commands.h"
#include "app/ui/installer_icon.h"
#include "app/ui/list_search_commands.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/window_jobs.h"
#include "app/ui/progress_strip.h"
#include "app/ui/script_view_commands.h"
#include "app/ui/status_bar.h"
#include "app/ui/taskbar_progress.h"
#include "app/ui/window_commands.h"
#include "app/listing_step.h"

namespace tavrix::ui {

// Enables or disables the list and the folder tree together; the folder tree is checked for null,
// so this can be called before that controller exists.
void MainWindow::EnableList(bool enabled) {
  list_->setEnabled(enabled);
  if (folderTree_) folderTree_->SetEnabled(enabled);
}

// The selection panels are refreshed right after clearing, so they show the empty selection.
void MainWindow::DeselectAll() {
  list_->clearSelection();
  UpdateSelectionPanels();
}

void MainWindow::EnableLog() { menus_->showLog->setEnabled(true); }

void MainWindow::ResetForNewInstaller() { listSearch_->ResetForNewInstaller(); }

// The start tick must be stored before the timer runs, because every tick measures from it.
void MainWindow::StartElapsedTimer(std::int64_t startTick) {
  elapsedStart_ = startTick;
  elapsedTimer_->start();
}

// Shows the MainSbt20 text, a space, then the elapsed time. For example, a start of 1000 ms and a
// clock reading of 4500 ms pass 3500 to ElapsedText.
void MainWindow::TickElapsed() {
  status_->SetText(StatusPanel::Elapsed,
                   QString::fromStdString(texts_.Get("MainSbt20") + " " +
                                          ElapsedText(clock_.NowMilliseconds() - elapsedStart_)));
}

// The title names the installer just opened: the title bar shows its own icon too, or the
// program's when it has none.
void MainWindow::SetWindowTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
  // If InstallerIcon returns a null icon, the application's window icon is used instead.
  const QIcon own = InstallerIcon(state_.LoadedInstaller);
  setWindowIcon(own.isNull() ? QApplication::windowIcon() : own);
}

void MainWindow::ApplyDetails(const DetailsWindowState& details) {
  status_->SetText(StatusPanel::Version, QString::fromStdString(details.versionPanelText));
  status_->SetHint(StatusPanel::Version, QString::fromStdString(details.versionPanelHint));
  status_->SetIndent(StatusPanel::Version, details.versionPanelIndent);
  status_->ShowEncryptionPanel(details.encryptionPanelShown);
  status_->SetHint(StatusPanel::Encryption, QString::fromStdString(details.encryptionPanelHint));
  // Without the decompiler library the [Code] view stays off whatever the installer.
  if (!decompilerMissing_) menus_->codeView->setEnabled(details.codeSectionEnabled);
  menus_->detectEncryptedFiles->setEnabled(details.detectEncryptedEnabled);
}

void MainWindow::ApplyScriptMenus(const ScriptMenuState& menus) {
  menus_->registryView->setEnabled(menus.viewRegistryEnabled);
  menus_->iniView->setEnabled(menus.iniSectionEnabled);
}

// The selection menus are built first, when the listing built them. The tree is then rebuilt and
// the selection panels updated. The views are told last, so each step sees the work of the steps
// before it.
void MainWindow::ApplyListing(const ListingResult& result) {
  if (result.menusBuilt) BuildSelectionMenus(result);
  folderTree_->Rebuild();
  mayHoldBundled_ = result.mayHoldBundled;
  if (result.enableExtract) menus_->extractButton->setEnabled(true);
  UpdateSelectionPanels();
  views_->InstallerListed();
}

// Rebuilds the whole recent menu from scratch on every change. Each ampersand in a path is doubled
// so the menu shows it literally instead of as a shortcut marker; "A&B" becomes "A&&B".
void MainWindow::RecentFilesChanged(const RecentFiles& recent) {
  QMenu* menu = menus_->recentMenu;
  menu->clear();
  for (const RecentFiles::Item& item : recent.Items()) {
    QString caption = QString::fromStdString(item.path);
    caption.replace("&", "&&");
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromStdString(item.name));
    const std::string path = item.path;
    // Deferred: the open may rebuild the menu that holds the item.
    connect(action, &QAction::triggered, this, [this, path] {
      // The path is captured by value because the action may be destroyed before the zero-delay
      // timer fires. The open then runs through the job runner with the PleaseWait refusal.
      QTimer::singleShot(0, this, [this, path] { jobs_->Run([this, path] { pipeline_->OpenRecent(path); }, Refusal::PleaseWait); });
    });
  }
  // The separator and the two clearing items are added only when the list reports housekeeping.
  // Their object names are fixed strings.
  if (recent.HasHousekeeping()) {
    menu->addSeparator()->setObjectName("r_name_func0");
    QAction* clearMissing = menu->addAction(QString::fromStdString(texts_.Get("MainMmA4")));
    clearMissing->setObjectName("r_name_func1");
    // Deferred: the menu that holds the item is rebuilt by the command.
    connect(clearMissing, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { pipeline_->ClearNonExistentRecent(); }); });
    QAction* clearAll = menu->addAction(QString::fromStdString(texts_.Get("MainMmA5")));
    clearAll->setObjectName("r_name_func2");
    connect(clearAll, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { pipeline_->ClearAllRecent(); }); });
  }
}

// Only records the flag; nothing else changes here.
void MainWindow::AcceptDrops(bool accept) { dropsAccepted_ = accept; }

// The close is not done here: it happens when closeTimer_ fires.
void MainWindow::CloseProgram() { closeTimer_->start(); }

void MainWindow::ShowInstallerSearch(const std::vector<std::string>& items) { windowCommands_->ShowInstallerSearch(items); }

void MainWindow::ClearTextViews() { views_->ClearTextViews(); }

void MainWindow::RebuildJumpMenu(const ScriptLines& lines) { views_->ScriptLoaded(lines); }

void MainWindow::FocusList() {
  // Focus is not taken while the list is disabled or while the search box is in use, so typing in
  // the search box is not cut off.
  if (list_->isEnabled() && !searchBox_->hasFocus()) list_->setFocus();
}

void MainWindow::ApplyExtractChoices(const ExtractChoices& choices) {
  // extraction_ is checked for null, so choices that arrive before the controllers are built are
  // dropped.
  if (extraction_) extraction_->ApplyChoices(choices);
}

void MainWindow::ShowProgressStrip(bool shown) { strip_->SetActive(shown); }

// The int is cast straight to TaskbarProgress::State, so callers must pass a value of that enum.
void MainWindow::SetTaskbarState(int state) {
  taskbar_->SetState(static_cast<TaskbarProgress::State>(state));
}

}  // namespace tavrix::ui
