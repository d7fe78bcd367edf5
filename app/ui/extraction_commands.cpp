/*
 * Runs the Extract command from the toolbar button and the menu action. It refuses while the
 * window is busy, prepares and shows the Extract dialog, packs everything the dialog confirmed
 * into a ConfirmedJob and marks the window busy. Timer2 hands that job to the window's job runner
 * once any running job has ended. RunJob then carries it out through RunExtractionJob with this
 * object as the window port, so the job's Stop, progress, taskbar, alert, folder and close effects
 * come back here. The dialog's password row and folder names are refreshed once per installer,
 * tracked by installerChanged_.
 */
#include "app/ui/extraction_commands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "app/extraction_code_dump.h"
#include "app/ui/main_menus.h"
#include "app/open_pipeline.h"
#include "app/ui/list_selection.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "app/ui/progress_strip.h"
#include "app/ui/taskbar_progress.h"
#include "extract/extraction_report.h"
#include "extract/section_dump_writers.h"
#include "extract/ui/extract_dialog.h"
#include "extract/ui/log_window.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "settings/settings_file.h"

namespace tavrix::ui {

ExtractionCommands::ExtractionCommands(WindowServices& services)
    : QObject(services.window), s_(services),
      dialog_(new ExtractDialog(s_.open.texts, s_.open.messages, s_.settingsFile, s_.settings.custom.PrivateMode,
                                s_.window)),
      startTimer_(new QTimer(this)), alertTimer_(new QTimer(this)) {
  startTimer_->setObjectName("Timer2");
  startTimer_->setInterval(300);
  startTimer_->setSingleShot(true);
  alertTimer_->setObjectName("Timer4");
  alertTimer_->setInterval(500);
  alertTimer_->setSingleShot(true);
  connect(startTimer_, &QTimer::timeout, this, [this] {
    startTimer_->stop();
    // A job that was already under way (one that had let go of the busy flag) ends
    // first; the confirmed extraction keeps the window busy meanwhile and starts after it.
    if (s_.jobs.Running()) {
      startTimer_->start();
      return;
    }
    // Taking confirmed_ leaves it empty, so a later timeout without a new Continue runs nothing.
    // The shared_ptr keeps the job alive inside the lambda given to the job runner.
    std::shared_ptr<ConfirmedJob> job = std::move(confirmed_);
    if (job) s_.jobs.Run([this, job] { RunJob(*job); });
  });
  // Timer4 fires half a second after Alert's beep and flashes the window's taskbar entry.
  connect(alertTimer_, &QTimer::timeout, this, [this] { QApplication::alert(s_.window); });
  auto extract = [this] { Extract(); };
  connect(s_.menus.extractButton, &QToolButton::clicked, this, extract);
  connect(s_.menus.extractEntries, &QAction::triggered, this, extract);
}

ExtractionCommands::~ExtractionCommands() = default;

void ExtractionCommands::ApplyChoices(const ExtractChoices& choices) {
  dialog_->ApplyChoices(choices);
  // The next PrepareDialogForInstaller takes the new installer's password row and folder names.
  installerChanged_ = true;
}

PasswordInput ExtractionCommands::Password() const {
  // Whether the password row is enabled comes from the loaded installer's details; the text comes
  // from the dialog's box.
  return PasswordInput{s_.pipeline.Details().passwordRow.enabled, dialog_->Password()};
}

void ExtractionCommands::PrepareDialogForInstaller() {
  if (!installerChanged_) return;
  dialog_->ApplyPasswordRow(s_.pipeline.Details().passwordRow);
  dialog_->SetFolderNames(s_.open.state.Script.FolderNameSuggestions);
  installerChanged_ = false;
}

void ExtractionCommands::FolderNamesChanged() {
  // While a preparation is pending it loads the names anyway, so they are set here only once the
  // dialog already holds this installer's row.
  if (!installerChanged_) dialog_->SetFolderNames(s_.open.state.Script.FolderNameSuggestions);
}

ViewFolderChoice ExtractionCommands::ViewChoice() {
  PrepareDialogForInstaller();
  const ExtractOptions options = dialog_->Options();
  ViewFolderChoice choice;
  choice.destination = dialog_->DestinationText();
  choice.folderName = dialog_->FolderNameText();
  choice.appOnly = options.mode == ExtractMode::App;
  // The language is passed only when the options filter by language against the dialog's none
  // text; otherwise choice.language stays unset.
  if (options.LanguageFilter(dialog_->NoneText())) choice.language = options.language;
  return choice;
}

void ExtractionCommands::Extract() {
  AppState& state = s_.open.state;
  // A second Extract while the dialog is open does nothing. A busy window or a running job gets
  // the please-wait message instead of the dialog.
  if (dialog_->isVisible()) return;
  if (state.BusyFlag || s_.jobs.Running()) {
    s_.open.messages.MsgDlg(OkMessage(s_.open.texts.Get(kPleaseWait), MsgKind::Information, s_.open.texts));
    return;
  }
  PrepareDialogForInstaller();
  ExtractDialog::Display display;
  display.installer = state.LoadedInstaller;
  display.list = &s_.open.list;
  display.selectedRows = s_.selection.Rows();
  // Cancelling the dialog, or confirming it without an extraction folder, leaves the window as it
  // was and not busy.
  if (!dialog_->Run(display)) return;
  std::optional<ConfirmedJob> job = TakeConfirmedJob();
  if (!job) return;
  // The window is busy from Continue on: an open or a second Extract before Timer2 starts
  // the job is refused, so the job runs on what the user confirmed.
  state.BusyFlag = true;
  confirmed_ = std::make_shared<ConfirmedJob>(std::move(*job));
  startTimer_->start();
}

std::optional<ExtractionCommands::ConfirmedJob> ExtractionCommands::TakeConfirmedJob() {
  AppState& state = s_.open.state;
  const MainSettings& settings = s_.settings;
  if (dialog_->ExtractionFolder().empty()) return std::nullopt;

  ConfirmedJob job;
  ExtractionJobRequest& request = job.request;
  ExtractionJobInput& input = request.input;
  input.folder = dialog_->ExtractionFolder();
  input.installer = state.LoadedInstaller;
  input.workFolder = state.WorkFolder;
  input.unpacker = state.UnpackerFileName;
  input.options = dialog_->Options();
  input.noneText = dialog_->NoneText();
  input.processEmbedded = s_.menus.processEmbeddedFiles->isChecked();
  input.ignoreCheckParameter = settings.IgnoreCheckParameter;
  // Selected rows are carried only in the Selected mode; other modes leave request.selectedRows
  // empty.
  if (input.options.mode == ExtractMode::Selected) request.selectedRows = s_.selection.Rows();
  request.dumpRegistry = s_.menus.dumpRegistry->isChecked();
  request.dumpCode = s_.menus.dumpCode->isChecked();
  request.codeSectionEnabled = s_.menus.codeView->isEnabled();
  request.dumpIni = s_.menus.dumpIni->isChecked();
  // The end action of the last started job is read back from the settings file, with "4" when none
  // has been written yet.
  request.endAction = ParseEndAction(s_.settingsFile.ReadSetting("Options", "MsgDlgRadioAction", "4"));

  job.environment = OpenRunnerEnvironment(state, settings);
  // The environment must be opened first, because the code page of the dumps is its OEM code page.
  request.codePage = job.environment.codePages.oem;
  DumpInputs dumpInputs;
  dumpInputs.appOnly = input.options.mode == ExtractMode::App;
  dumpInputs.constants.customMessages = &state.Script.CustomMessageStore;
  dumpInputs.constants.languageNames = state.Script.LanguageNames;
  if (input.options.languageOptionChosen) dumpInputs.constants.selectedLanguage = input.options.language;
  // The section dumps, the code dump among them, are built now from the script as it stands at
  // Continue, before the job starts.
  request.dumps = ScriptSectionDumps(state.Script, dumpInputs,
                                     DecompiledCodeDump(state, s_.open.settings.custom, job.environment, s_.open.texts,
                                                        {s_.open.messages, s_.log, s_.open.progress, s_.open.events}));
  return job;
}

void ExtractionCommands::RunJob(const ConfirmedJob& job) {
  AppState& state = s_.open.state;
  OpenContext& c = s_.open;
  ExtractionJobContext context{state, c.texts, c.messages, c.progress, c.clock, c.pump, c.list,
                               *this, job.environment, s_.log, c.events};
  // The job reports its frame, timer, alert, folder and close effects through this object as
  // ExtractionWindowPort. Its result is kept for LastJob.
  lastJob_ = RunExtractionJob(job.request, context);
  // Counted for every run, whether or not the job started.
  ++jobsRun_;
  if (lastJob_.started)
    s_.settingsFile.WriteSetting("Options", "MsgDlgRadioAction", std::to_string(lastJob_.finish.endAction));
}

void ExtractionCommands::ShowJobFrame(bool running) {
  s_.menus.extractAction->setVisible(!running);
  s_.menus.stopAction->setVisible(running);
  // The list is disabled while the job runs, and the focus returns to it when the job stops.
  s_.list->setEnabled(!running);
  s_.strip.SetActive(running);
  s_.taskbar.SetState(running ? TaskbarProgress::Normal : TaskbarProgress::None);
  if (!running) s_.open.window.FocusList();
}

void ExtractionCommands::StartElapsedTimer(std::int64_t startTick) { s_.open.window.StartElapsedTimer(startTick); }

void ExtractionCommands::Alert() {
  alertTimer_->start();
  QApplication::beep();
}

void ExtractionCommands::OpenFolder(const std::string& folder) {
  // A folder opener set through SetFolderOpener replaces the system file manager.
  if (openFolder_) openFolder_(folder);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

void ExtractionCommands::CloseProgram() { s_.open.window.CloseProgram(); }

}  // namespace tavrix::ui
