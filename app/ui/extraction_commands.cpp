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
#include "app/ui/main_window.h"
#include "app/ui/progress_strip.h"
#include "app/ui/qt_event_port.h"
#include "app/ui/qt_progress_port.h"
#include "app/ui/taskbar_progress.h"
#include "extract/extraction_report.h"
#include "extract/section_dump_writers.h"
#include "extract/ui/extract_dialog.h"
#include "extract/ui/log_window.h"
#include "settings/settings_file.h"

namespace tavrix::ui {

ExtractionCommands::ExtractionCommands(Parts parts)
    : QObject(&parts.window), p_(std::move(parts)),
      dialog_(new ExtractDialog(p_.window.Texts(), p_.messages, p_.settingsFile,
                                p_.window.Settings().custom.PrivateMode, &p_.window)) {
  connect(p_.timer2, &QTimer::timeout, this, [this] {
    p_.timer2->stop();
    p_.runGuarded([this] { RunJob(); });
  });
}

ExtractionCommands::~ExtractionCommands() = default;

void ExtractionCommands::ApplyChoices(const ExtractChoices& choices) {
  dialog_->ApplyChoices(choices);
  installerChanged_ = true;
}

std::vector<std::size_t> ExtractionCommands::SelectedRows() const {
  std::vector<std::size_t> rows;
  for (const QItemSelectionRange& range : p_.list->selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(static_cast<std::size_t>(row));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void ExtractionCommands::PrepareDialogForInstaller() {
  if (!installerChanged_) return;
  dialog_->ApplyPasswordRow(p_.window.Pipeline().Details().passwordRow);
  dialog_->SetFolderNames(p_.window.State().Script.FolderNameSuggestions);
  installerChanged_ = false;
}

void ExtractionCommands::FolderNamesChanged() {
  if (!installerChanged_) dialog_->SetFolderNames(p_.window.State().Script.FolderNameSuggestions);
}

ViewFolderChoice ExtractionCommands::ViewChoice() {
  PrepareDialogForInstaller();
  const ExtractOptions options = dialog_->Options();
  ViewFolderChoice choice;
  choice.destination = dialog_->DestinationText();
  choice.folderName = dialog_->FolderNameText();
  choice.appOnly = options.mode == ExtractMode::App;
  if (options.LanguageFilter(dialog_->NoneText())) choice.language = options.language;
  return choice;
}

void ExtractionCommands::Extract() {
  AppState& state = p_.window.State();
  if (state.BusyFlag || dialog_->isVisible()) return;
  PrepareDialogForInstaller();
  ExtractDialog::Display display;
  display.installer = state.LoadedInstaller;
  display.list = &p_.window.Files();
  display.selectedRows = SelectedRows();
  if (dialog_->Run(display)) p_.timer2->start();
}

void ExtractionCommands::RunJob() {
  MainWindow& w = p_.window;
  AppState& state = w.State();
  const MainSettings& settings = w.Settings();
  if (state.BusyFlag || dialog_->ExtractionFolder().empty()) return;

  ExtractionJobRequest request;
  ExtractionJobInput& input = request.input;
  input.folder = dialog_->ExtractionFolder();
  input.installer = state.LoadedInstaller;
  input.workFolder = state.WorkFolder;
  input.unpacker = state.UnpackerFileName;
  input.options = dialog_->Options();
  input.noneText = dialog_->NoneText();
  input.processEmbedded = p_.menus.processinternalembeddedfiles1->isChecked();
  input.ignoreCheckParameter = settings.IgnoreCheckParameter;
  if (input.options.mode == ExtractMode::Selected) request.selectedRows = SelectedRows();
  request.dumpRegistry = p_.menus.dumpreg1->isChecked();
  request.dumpCode = p_.menus.dumpcode1->isChecked();
  request.codeSectionEnabled = p_.menus.codesection1->isEnabled();
  request.dumpIni = p_.menus.dumpini1->isChecked();
  request.endAction = ParseEndAction(p_.settingsFile.ReadSetting("Options", "MsgDlgRadioAction", "4"));

  RunnerEnvironment environment = OpenRunnerEnvironment(state, settings);
  request.codePage = environment.codePages.oem;
  DumpInputs dumpInputs;
  dumpInputs.appOnly = input.options.mode == ExtractMode::App;
  dumpInputs.constants.customMessages = &state.Script.CustomMessageStore;
  dumpInputs.constants.languageNames = state.Script.LanguageNames;
  if (input.options.languageOptionChosen) dumpInputs.constants.selectedLanguage = input.options.language;
  request.dumps = ScriptSectionDumps(state.Script, dumpInputs,
                                     DecompiledCodeDump(state, environment, w.Texts(),
                                                        {p_.messages, p_.log, p_.progress, p_.events}));

  ExtractionJobContext context{state, w.Texts(), p_.messages, p_.progress, p_.clock, p_.pump, w.Files(),
                               *this, std::move(environment), p_.log, p_.events};
  lastJob_ = RunExtractionJob(request, context);
  ++jobsRun_;
  if (lastJob_.started)
    p_.settingsFile.WriteSetting("Options", "MsgDlgRadioAction", std::to_string(lastJob_.finish.endAction));
}

void ExtractionCommands::ShowJobFrame(bool running) {
  p_.menus.extractAction->setVisible(!running);
  p_.menus.stopAction->setVisible(running);
  p_.list->setEnabled(!running);
  p_.strip.SetActive(running);
  p_.taskbar.SetState(running ? TaskbarProgress::Normal : TaskbarProgress::None);
  if (!running && !p_.searchBox->hasFocus()) p_.list->setFocus();
}

void ExtractionCommands::StartElapsedTimer(std::int64_t startTick) { p_.startElapsed(startTick); }

void ExtractionCommands::Alert() {
  p_.timer4->start();
  QApplication::beep();
}

void ExtractionCommands::OpenFolder(const std::string& folder) {
  if (openFolder_) openFolder_(folder);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

void ExtractionCommands::CloseProgram() { p_.window.CloseProgram(); }

// The main window's side: one controller, its commands and keys.
void MainWindow::ConnectExtractionCommands() {
  ExtractionCommands::Parts parts{*this, settingsFile_, *messages_, *progress_, clock_, *pump_, *events_, *logWindow_,
                                  *menus_, list_, searchBox_, *strip_, *taskbar_, timer2_, timer3_, timer4_,
                                  [this](const std::function<void()>& job) { RunOpen(job); },
                                  [this](std::int64_t tick) { StartElapsedTimer(tick); }};
  extraction_ = new ExtractionCommands(std::move(parts));
  auto extract = [this] { extraction_->Extract(); };
  connect(menus_->extractButton, &QToolButton::clicked, this, extract);
  connect(menus_->extract1, &QAction::triggered, this, extract);
}

void MainWindow::ApplyExtractChoices(const ExtractChoices& choices) {
  if (extraction_) extraction_->ApplyChoices(choices);
}

}  // namespace tavrix::ui
