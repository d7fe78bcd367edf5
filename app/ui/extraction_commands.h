// The main window's extraction commands: the Extract command opens the Extract dialog,
// Timer2 runs the extraction job, and the job's window effects (Stop, progress strip,
// taskbar, alert, end action) are carried out here.
#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/extraction_run.h"
#include "app/script_views.h"
#include "script/files_section.h"

class QLineEdit;
class QTableView;
class QTimer;

namespace tavrix {
class SettingsFile;
struct MainSettings;
}

namespace tavrix::ui {

class ExtractDialog;
class MainWindow;
class ProgressStrip;
class TaskbarProgress;
struct MainMenus;

class ExtractionCommands : public QObject, public ExtractionWindowPort {
  Q_OBJECT
 public:
  // What the commands use of the main window.
  struct Parts {
    MainWindow& window;
    const SettingsFile& settingsFile;
    MessagePort& messages;
    ProgressPort& progress;
    ClockPort& clock;
    PumpPort& pump;
    EventPort& events;
    LogPort& log;
    MainMenus& menus;
    QTableView* list;
    QLineEdit* searchBox;
    ProgressStrip& strip;
    TaskbarProgress& taskbar;
    QTimer* timer2;  // starts the job after the dialog closed
    QTimer* timer3;  // elapsed time
    QTimer* timer4;  // flashes the taskbar button
    // Runs the job the way the window runs its long operations (a close asked for
    // meanwhile waits until it is over).
    std::function<void(const std::function<void()>&)> runGuarded;
    std::function<void(std::int64_t)> startElapsed;
  };
  explicit ExtractionCommands(Parts parts);
  ~ExtractionCommands() override;

  // The Extract command (toolbar button, Extract1, Ctrl+E); nothing while a job runs.
  void Extract();
  // What Timer2 starts.
  void RunJob();
  // The [Files] preparation of the open.
  void ApplyChoices(const ExtractChoices& choices);
  // The folder-name suggestions changed (the option to load them was switched).
  void FolderNamesChanged();
  // What the [Registry] and [INI] views take from the dialog: its destination, folder name,
  // mode and chosen language as they stand now.
  ViewFolderChoice ViewChoice();

  ExtractDialog* Dialog() const { return dialog_; }
  const ExtractionJobResult& LastJob() const { return lastJob_; }
  int JobsRun() const { return jobsRun_; }
  // Opening the folder of an end action: the system file manager; tests record it.
  void SetFolderOpener(std::function<void(const std::string&)> opener) { openFolder_ = std::move(opener); }

  // ExtractionWindowPort.
  void ShowJobFrame(bool running) override;
  void StartElapsedTimer(std::int64_t startTick) override;
  void Alert() override;
  void OpenFolder(const std::string& folder) override;
  void CloseProgram() override;

 private:
  std::vector<std::size_t> SelectedRows() const;
  // The loaded installer's password row and folder names, once per installer.
  void PrepareDialogForInstaller();

  Parts p_;
  ExtractDialog* dialog_;
  bool installerChanged_ = true;  // the password row is taken from the next details
  std::function<void(const std::string&)> openFolder_;
  ExtractionJobResult lastJob_;
  int jobsRun_ = 0;
};

}  // namespace tavrix::ui
