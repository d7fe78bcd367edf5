// The main window (TForm1): toolbar of drop-down menus, the file list, the list-search
// bar, the progress strip and the status bar. It owns the shared state and the shared
// objects, runs the start-up and close sequences and is the open pipeline's window. Its
// commands live in controllers that share one bundle of services (window_services.h).
#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/menu_state.h"
#include "app/open_pipeline.h"
#include "app/recent_files.h"
#include "contents/file_list.h"
#include "contents/selection_model.h"
#include "contents/type_icon_index.h"
#include "platform/system_clock.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "settings/settings_file.h"

class QLineEdit;
class QSplitter;
class QTableView;
class QTimer;
class QTreeView;

namespace tavrix {
class InterfaceLanguage;
class UnpackerRunner;
}

namespace tavrix::ui {

class DragOutCommands;
class EntryActionCommands;
class ExtractionCommands;
class FileListModel;
class FileRowDelegate;
class FolderFilterModel;
class FolderTreeCommands;
class FolderTreeModel;
class ListSearchBar;
class ListSearchCommands;
class ListSelection;
class LanguageMenu;
class LogWindow;
class MainStatusBar;
class ProgressStrip;
class QtEventPort;
class QtProgressPort;
class QtPump;
class ScriptViewCommands;
class TaskbarProgress;
class WindowCommands;
class WindowJobs;
struct MainMenus;
struct WindowServices;

// Where the window finds its files; empty fields take the running program's own.
struct MainWindowSetup {
  std::string programFolder;  // the unpacker's folder, ends with the separator
  std::string settingsPath;
  std::string tempFolder;     // the work folders go below its "Tavrix-<uid>/"
  std::string languagesPath;  // Languages.ini; "-" for none
  MessagePort* messages = nullptr;  // none: the message dialog
  std::string applicationsFolder;   // the shell integration's .desktop folder; empty: the user's
};

class MainWindow : public QMainWindow, public OpenWindowPort {
  Q_OBJECT
 public:
  explicit MainWindow(MainWindowSetup setup = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up after the window is built: the parameters, the first show (languages, work
  // folder, unpacker), then the start-up open when parameter 1 names an existing file.
  void Start(const std::vector<std::string>& args);
  // The close sequence has run (a close during start-up ends the program before its loop).
  bool Closed() const { return closed_; }
  // A termination request: every open dialog is closed with its close box (a question of
  // the start-up, a job's), then the window; a job under way is stopped and ends first.
  void CloseOnRequest();
  // A job (an open, a detection, an extraction, ...) is under way.
  bool JobRunning() const;

  // The Open dialog's confirmed file (also what the dialog calls).
  void OpenFile(const std::string& path);
  // Files dropped on the window.
  void DropFiles(const std::vector<std::string>& paths);
  // The enabling rules' view of the window right now.
  MenuState CurrentMenuState() const;

  AppState& State() { return state_; }
  MainSettings& Settings() { return settings_; }
  const LanguageTexts& Texts() const { return texts_; }
  FileList& Files() { return files_; }
  OpenPipeline& Pipeline() { return *pipeline_; }
  MainMenus& Menus() { return *menus_; }
  MainStatusBar* StatusPanels() const { return status_; }
  QTableView* ListView() const { return list_; }
  FileListModel* Model() const { return model_; }
  // What the list view shows of the model: all of it, or the folder chosen in the tree.
  FolderFilterModel* ShownModel() const { return filter_; }
  QTreeView* FolderView() const { return folderView_; }
  LogWindow* Log() const { return logWindow_; }
  QLineEdit* SearchBox() const { return searchBox_; }
  // What every controller works with (its desktop hooks are what tests replace).
  WindowServices& Services() { return *services_; }
  // The controllers, wired in main_window_wiring.cpp.
  ListSearchCommands& ListSearch() { return *listSearch_; }
  FolderTreeCommands& FolderTree() { return *folderTree_; }
  EntryActionCommands& EntryActions() { return *entryActions_; }
  DragOutCommands& DragOut() { return *dragOut_; }
  ScriptViewCommands& Views() { return *views_; }
  WindowCommands* Windows() const { return windowCommands_.get(); }
  ExtractionCommands* Extraction() const { return extraction_.get(); }
  // Replaces the Open dialog (start folder, filter) -> chosen file; for tests.
  void SetOpenDialog(std::function<QString(const QString&, const QString&)> dialog) {
    openDialog_ = std::move(dialog);
  }

  // OpenWindowPort.
  void EnableList(bool enabled) override;
  void DeselectAll() override;
  void EnableLog() override;
  void ResetForNewInstaller() override;
  void StartElapsedTimer(std::int64_t startTick) override;
  void SetWindowTitle(const std::string& title) override;
  void ApplyDetails(const DetailsWindowState& details) override;
  void ApplyScriptMenus(const ScriptMenuState& menus) override;
  void ApplyListing(const ListingResult& result) override;
  void RecentFilesChanged(const RecentFiles& recent) override;
  void AcceptDrops(bool accept) override;
  void CloseProgram() override;
  void ShowInstallerSearch(const std::vector<std::string>& items) override;
  void ClearTextViews() override;
  void FocusList() override;
  void ShowProgressStrip(bool shown) override;
  void SetTaskbarState(int state) override;
  void RebuildJumpMenu(const ScriptLines& lines) override;

  void ApplyExtractChoices(const ExtractChoices& choices) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction (main_window.cpp).
  void BuildWidgets();
  void BuildTimers();
  void LoadSettings();
  void ApplySettings();
  void ApplyTexts();
  void SetInitialStatus();

  // The services and the controllers, made and tied together (main_window_wiring.cpp).
  void BuildControllers();

  // Commands (main_window_commands.cpp).
  void ConnectCommands();
  void ShowOpenDialog();
  void SetUnitsSetting(int listViewUnits);
  void ToggleSearchBar();
  void SelectAll();
  void InvertSelection();
  void ToggleSelectionMode();
  bool SelectionModeMouse(QEvent* event);  // true: the click was taken
  void UpdateSelectionPanels();
  void ShowContextMenu(const QPoint& pos);
  void UpdateFileMenu();
  void UpdateViewMenu();
  void UpdateOptionsMenu();
  bool HandleShortcut(int key);
  void BuildSelectionMenus(const ListingResult& result);

  // What the open pipeline changes (main_window_port.cpp).
  void TickElapsed();

  // The log window and the child windows' on-top rule (main_window_log.cpp).
  void ShowLog();
  void PrepareLogShow();
  void RestoreLogGeometry();
  void SaveLogGeometry();
  void ApplyChildWindowsOnTop();
  int OnTopMode() const;              // ChildWindowsOnTop as the menu holds it
  bool ChildWindowsOnTopNow() const;  // whether a child window shown now goes on top

  // The close sequence (main_window_start.cpp).
  void StoreWindowState();

  std::function<QString(const QString&, const QString&)> openDialog_;
  MainWindowSetup setup_;
  SettingsFile settingsFile_;
  AppState state_;
  MainSettings settings_;
  SystemColors colors_;
  LanguageTexts texts_;
  FileList files_;
  TypeIconIndex icons_;
  RecentFiles recent_;
  SystemClock clock_;

  std::unique_ptr<MessagePort> ownMessages_;
  std::unique_ptr<MessagePort> closingMessages_;  // messages_ from here on: silent once closing
  MessagePort* messages_ = nullptr;
  std::unique_ptr<QtPump> pump_;
  std::unique_ptr<QtEventPort> events_;
  std::unique_ptr<TaskbarProgress> taskbar_;
  std::unique_ptr<QtProgressPort> progress_;
  std::unique_ptr<UnpackerRunner> runner_;
  std::unique_ptr<OpenContext> openContext_;  // the one context of every operation
  std::unique_ptr<OpenPipeline> pipeline_;
  std::unique_ptr<InterfaceLanguage> language_;
  std::unique_ptr<MainMenus> menus_;
  LanguageMenu* languageMenu_ = nullptr;

  QSplitter* splitter_ = nullptr;  // the folder tree, then the list
  QTreeView* folderView_ = nullptr;
  FolderTreeModel* treeModel_ = nullptr;
  QTableView* list_ = nullptr;
  FileListModel* model_ = nullptr;
  FolderFilterModel* filter_ = nullptr;
  FileRowDelegate* delegate_ = nullptr;
  ListSearchBar* searchBar_ = nullptr;
  QLineEdit* searchBox_ = nullptr;
  ProgressStrip* strip_ = nullptr;
  MainStatusBar* status_ = nullptr;
  LogWindow* logWindow_ = nullptr;
  QTimer* openDialogTimer_ = nullptr;  // Timer1: runs while the Open dialog is up
  QTimer* elapsedTimer_ = nullptr;     // Timer3: the elapsed-time panel, each second
  QTimer* closeTimer_ = nullptr;       // Timer5: the close an operation asked for

  std::string unpackerVersion_;
  std::int64_t elapsedStart_ = 0;
  bool mayHoldBundled_ = false;
  bool decompilerMissing_ = false;  // the [Code] view stays off for good
  bool dropsAccepted_ = true;
  bool helpAvailable_ = false;
  bool logPlaced_ = false;
  bool closed_ = false;
  bool closeRequested_ = false;  // a close is under way: no job asks or reports anything

  // The services, then the controllers: these go first, while what they use still exists.
  // The window commands go first of all: their windows refer to the main window's members.
  std::unique_ptr<ListSelection> selection_;
  std::unique_ptr<WindowJobs> jobs_;
  std::unique_ptr<WindowServices> services_;
  std::unique_ptr<ExtractionCommands> extraction_;
  std::unique_ptr<ListSearchCommands> listSearch_;
  std::unique_ptr<FolderTreeCommands> folderTree_;
  std::unique_ptr<EntryActionCommands> entryActions_;
  std::unique_ptr<DragOutCommands> dragOut_;
  std::unique_ptr<ScriptViewCommands> views_;
  std::unique_ptr<WindowCommands> windowCommands_;
};

}  // namespace tavrix::ui
