// The installer search window (TForm5): collects candidate files, tests them for being
// installers off the window's thread, and hands a chosen one to the main window.
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "search/search_list.h"
#include "settings/language_texts.h"
#include "settings/settings_file.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QThread;
class QTimer;
class QToolButton;
class QTreeView;

namespace tavrix::ui {

class SearchListModel;

// What the window needs from the main window.
struct SearchWindowHooks {
  std::function<bool()> mainBusy;                              // an unpacker job runs
  std::function<void(const std::string&)> openInstaller;       // an item found to be one
  std::function<void(const std::string&)> openUnrecognised;    // any other item
  std::function<void()> shown;                                 // each time the window shows
};

class InstallerSearchWindow : public QMainWindow {
  Q_OBJECT
 public:
  InstallerSearchWindow(const LanguageTexts& texts, const SettingsFile& settings, bool privateMode,
                        std::int64_t bufferSize, SearchWindowHooks hooks, QWidget* parent = nullptr);
  ~InstallerSearchWindow() override;

  // Shows the window (reading its settings the first time) and brings it to the front.
  void ShowWindow();
  // Files and folders dropped here or on the main window.
  void AddDropped(const std::vector<std::string>& paths);
  void AddFiles();
  void AddFolders();
  void StartScan();
  void Stop() { stop_ = true; }
  void ClearList();
  // Double-click or Enter: the item, or Add Folders when none is selected.
  void OpenItem(int row);
  void ApplyTexts();

  bool Busy() const { return busy_; }
  const SearchList& List() const { return list_; }
  QString PanelText(int panel) const;
  QTreeView* ListView() const { return view_; }
  // Replace the standard dialogs; for tests.
  void SetFolderDialog(std::function<QString(const QString& start)> dialog) { folderDialog_ = std::move(dialog); }
  void SetFilesDialog(std::function<QStringList(const QString& start, const QString& filter)> dialog) {
    filesDialog_ = std::move(dialog);
  }

 signals:
  void operationFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWidgets();
  void ReadSettings();
  void SaveSettings();
  // The busy frame around an add or a scan running on its own thread.
  void BeginOperation(bool marquee);
  void RunJob(std::function<void()> job);
  void Drain();
  void EndOperation();
  void UpdateTotal();
  void UpdateInstallers();
  void UpdateMenus();

  const LanguageTexts& texts_;
  const SettingsFile& settings_;
  const bool privateMode_;
  const std::int64_t bufferSize_;
  SearchWindowHooks hooks_;
  SearchList list_;
  SearchListModel* model_;

  QToolBar* toolBar_;
  QToolButton *addButton_, *startButton_, *stopButton_, *clearButton_, *optionsButton_, *closeButton_;
  QAction *startAction_, *stopAction_;
  QMenu *addMenu_, *optionsMenu_;
  QAction *addFiles_, *addFolders_, *processAll_, *processSubfolders_, *allowDuplicates_;
  QTreeView* view_;
  QProgressBar* progress_;
  QLabel* panels_[2];
  QTimer* stopTimer_;  // shows Stop once an operation has run for 300 ms
  QTimer* drainTimer_;

  std::function<QString(const QString&)> folderDialog_;
  std::function<QStringList(const QString&, const QString&)> filesDialog_;
  QString lastDir1_, lastDir2_;
  bool settingsRead_ = false;
  bool totalCounted_ = false;  // panel 1 shows "-" until the first add
  bool busy_ = false;
  bool scanning_ = false;
  bool dropsAccepted_ = true;
  int sortColumn_ = -1;
  bool sortDescending_ = false;

  // Shared with the worker thread.
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> foundPaths_;
  std::vector<std::pair<std::size_t, bool>> results_;
  QThread* worker_ = nullptr;
};

}  // namespace tavrix::ui
