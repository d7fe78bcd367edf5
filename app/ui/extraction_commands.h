// The main window's extraction commands: the Extract command opens the Extract dialog,
// Timer2 runs the extraction job, and the job's window effects (Stop, progress strip,
// taskbar, alert, end action) are carried out here.
#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/entry_context.h"
#include "app/extraction_run.h"
#include "app/script_views.h"
#include "script/files_section.h"

class QTimer;

namespace tavrix::ui {

class ExtractDialog;
struct WindowServices;

class ExtractionCommands : public QObject, public ExtractionWindowPort {
  Q_OBJECT
 public:
  explicit ExtractionCommands(WindowServices& services);
  ~ExtractionCommands() override;

  // The Extract command (toolbar button, Extract1, Ctrl+E); nothing while a job runs.
  void Extract();
  // The job confirmed in the dialog, with everything it works on taken as the dialog closed.
  struct ConfirmedJob {
    ExtractionJobRequest request;
    RunnerEnvironment environment;
  };
  // What Timer2 starts.
  void RunJob(const ConfirmedJob& job);
  // The [Files] preparation of the open.
  void ApplyChoices(const ExtractChoices& choices);
  // The folder-name suggestions changed (the option to load them was switched).
  void FolderNamesChanged();
  // What the [Registry] and [INI] views take from the dialog: its destination, folder name,
  // mode and chosen language as they stand now.
  ViewFolderChoice ViewChoice();

  ExtractDialog* Dialog() const { return dialog_; }
  // The dialog's password box, enabled for installers with encrypted files; what the jobs
  // on entries use too.
  PasswordInput Password() const;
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
  // The loaded installer's password row and folder names, once per installer.
  void PrepareDialogForInstaller();
  // The job the dialog has just confirmed: installer, mode, selection, script, options.
  std::optional<ConfirmedJob> TakeConfirmedJob();

  WindowServices& s_;
  ExtractDialog* dialog_;
  QTimer* startTimer_;  // Timer2: starts the job once the dialog has closed
  QTimer* alertTimer_;  // Timer4: flashes the taskbar button at the job's end
  std::shared_ptr<ConfirmedJob> confirmed_;  // between Continue and Timer2
  bool installerChanged_ = true;  // the password row is taken from the next details
  std::function<void(const std::string&)> openFolder_;
  ExtractionJobResult lastJob_;
  int jobsRun_ = 0;
};

}  // namespace tavrix::ui
