// The main window's commands on entries: the list-search bar, next bundled installer and
// next selected row, the detections of encrypted files and bundled installers, the
// single-file actions of the context menu, and dragging entries out of the list.
#pragma once
#include <QObject>
#include <QPoint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/entry_context.h"
#include "app/single_entry.h"
#include "contents/list_search.h"
#include "contents/selection_model.h"
#include "contents/setup_details.h"

class QMimeData;
class QTableView;
class QWidget;

namespace tavrix::ui {

class ListSearchBar;

class EntryCommands : public QObject {
  Q_OBJECT
 public:
  // What the commands reach of the main window.
  struct Setup {
    OpenContext* context = nullptr;
    LogPort* log = nullptr;
    MainSettings* settings = nullptr;  // the search bar's choices are kept here
    QWidget* window = nullptr;
    QTableView* list = nullptr;
    ListSearchBar* bar = nullptr;
    std::function<DetailsWindowState()> details;
    std::function<bool()> selectionMode;
    std::function<bool()> defaultDragsFolders;  // DefaultDnDBehavior 1
    // Runs a job with Stop shown; a close asked for meanwhile waits for its end.
    std::function<void(const std::function<void()>&)> runJob;
  };
  // What the commands start or ask of the desktop; tests replace them.
  struct Hooks {
    ProgramStarter starter;
    std::function<void()> beep;
    // Runs the drag with its data and returns the target's action (QDrag::exec by default).
    std::function<Qt::DropAction(QMimeData*)> drag;
    // The Extract dialog's password box.
    std::function<PasswordInput()> password;
    std::function<std::tm()> now;
  };

  EntryCommands(Setup setup, QObject* parent = nullptr);
  ~EntryCommands() override;

  Hooks& TestHooks() { return hooks_; }

  // Search bar.
  void ToggleSearchBar();
  void FindInFileList(bool next);
  void FindNext();  // Button3
  void ApplyTexts();
  void ResetForNewInstaller();

  // Ctrl+B and Ctrl+N.
  void SelectNextBundled(bool beep);
  void ShowNextSelected();

  // View menu.
  void DetectEncryptedFiles();
  void DetectBundledInstallers();

  // Context menu.
  void RunSelected();
  void TryOpenSelected();
  void ViewSelectedInEditor(int editor);
  void ShowSelectedProperties();
  // The one selected entry's file for the internal viewer, fetched like every single-entry
  // command; nothing when it could not be had (the reason was shown).
  std::optional<EntryCopy> FetchSelected();

  // Drag-out: starts the drag of the selected rows (altHeld switches the mode).
  void StartDragOut(bool altHeld);

 signals:
  // An external file editor without a program was to be assigned (editor 1 to 3).
  void editorConfigurationRequested(int editor);
  // An entry's copy to be shown as text in the program's own viewer.
  void textViewRequested(const QString& path, const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EntryContext Entries() const;
  std::vector<std::size_t> SelectedRows() const;
  std::optional<std::size_t> FirstSelected() const;
  // The view's selection as a SelectionModel, for the logic that reads it.
  void MirrorSelection();
  void SelectOnly(std::size_t row);
  void Beep();
  void Job(const std::function<void()>& job);
  // The one selected row, after the guard's message for several; nothing otherwise.
  std::optional<std::size_t> SingleRow(const char* severalKey);
  void FollowSelection();

  Setup s_;
  Hooks hooks_;
  ListSearch search_;
  SelectionModel mirror_;
  int listTag_ = -1;            // the last row ShowNextSelected reached
  bool applying_ = false;       // the selection is being set by a search
  QPoint pressPosition_;
  bool pressArmed_ = false;     // a left press that may start a drag
  bool pressAlt_ = false;
};

}  // namespace tavrix::ui
