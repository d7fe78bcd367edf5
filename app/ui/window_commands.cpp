/*
 * Builds the main window's secondary windows once, wires the menu items, the version panel and the
 * option toggles to them and to the settings, and opens help pages, links and About. Commands that
 * need the unpacker go through the shared job runner, so they are refused or deferred while a job
 * runs. Other code relies on a fixed order of calls: the constructor makes the four windows,
 * Connect wires them, and ApplyTexts, ApplyOnTop and CloseWindows pass later changes on to them.
 * Choosing "Process internal embedded files" during a job sets a flag, and the relist runs from
 * the runner's after-job hook once the window is idle.
 */
#include "app/ui/window_commands.h"

#include <QAction>
#include <QDesktopServices>
#include <QWidget>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "app/busy_guard.h"
#include "app/details_step.h"
#include "app/open_pipeline.h"
#include "app/ui/main_menus.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "app/ui/stays_on_top.h"
#include "app/ui/status_bar.h"
#include "contents/file_list.h"
#include "core/file_exists.h"
#include "extract/entry_facts.h"
#include "extract/ui/entry_properties_dialog.h"
#include "extract/ui/external_editors_dialog.h"
#include "platform/folders.h"
#include "properties/ui/setup_properties_window.h"
#include "script/setup_values.h"
#include "search/ui/search_window.h"
#include "settings/languages_file.h"
#include "settings/main_settings.h"
#include "settings/settings_file.h"
#include "settings/message_text.h"
#include "settings/shell_integration.h"
#include "settings/ui/about_window.h"
#include "unpacker/runner.h"

namespace tavrix::ui {

namespace {

// Centred over the main window, kept inside the screen.
void CentreOver(QWidget* window, const QWidget* main) {
  window->adjustSize();
  const QRect area = main->geometry();
  // Only the left and top edges are clamped at 0. For example, a main window centred at x 300 and
  // a dialog 800 wide give 300 - 400 = -100, which becomes 0.
  window->move(std::max(0, area.center().x() - window->width() / 2), std::max(0, area.center().y() - window->height() / 2));
}

}  // namespace

WindowCommands::WindowCommands(WindowServices& services, std::string applicationsFolder, std::string helpPage)
    : s_(services), applicationsFolder_(std::move(applicationsFolder)), helpPage_(std::move(helpPage)) {
  // An empty folder falls back to the user's applications folder.
  if (applicationsFolder_.empty()) applicationsFolder_ = UserApplicationsFolder();
  openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };  // a failure gives no message
  properties_ = new SetupPropertiesWindow(s_.open.texts, s_.window);
  SearchWindowHooks hooks;
  // This reads the busy flag at each call, so the search window sees the state at that moment.
  hooks.mainBusy = [this] { return s_.open.state.BusyFlag; };
  // Opened after the list's event returns: the open runs the unpacker.
  hooks.openInstaller = [this](const std::string& path) {
    // The path is captured by value for the deferred call. A forced open is refused silently while
    // a job runs, but an unrecognised file gets the "please wait" note.
    QTimer::singleShot(0, this, [this, path] { s_.jobs.Run([this, path] { s_.pipeline.OpenForced(path); }); });
  };
  hooks.openUnrecognised = [this](const std::string& path) {
    QTimer::singleShot(0, this, [this, path] { s_.jobs.Run([this, path] { s_.pipeline.OpenChecked(path); }, Refusal::PleaseWait); });
  };
  // The mode is the last of the three on-top items that is checked, or 0 if none is checked.
  hooks.shown = [this] {
    int mode = 0;
    for (int i = 0; i < 3; ++i)
      if (s_.menus.onTopModes[static_cast<std::size_t>(i)]->isChecked()) mode = i;
    ApplyOnTop(mode, s_.window->isMaximized());
  };
  search_ = new InstallerSearchWindow(s_.open.texts, s_.settingsFile, s_.settings.custom.PrivateMode,
                                      s_.settings.InnoDTCRBufferSize, std::move(hooks), s_.window);
  editors_ = new ExternalEditorsDialog(s_.open.texts, s_.settingsFile, s_.settings.editors,
                                       std::clamp(s_.settings.custom.ExtEditorsLimit, 0, 3), s_.open.messages, s_.window);
  // The lambda calls openUrl_ when a link is clicked, so an opener set later with SetUrlOpener
  // also serves About's links.
  about_ = new AboutWindow(s_.open.texts, [this](const QString& url) { openUrl_(QUrl(url)); }, s_.window);
}

// The windows go first: they hold references into the main window's members.
WindowCommands::~WindowCommands() {
  delete properties_;
  delete search_;
  delete editors_;
  delete about_;
}

void WindowCommands::Connect() {
  MainMenus& m = s_.menus;
  connect(m.setupProperties, &QAction::triggered, this, &WindowCommands::ShowSetupProperties);
  connect(m.installerFileProperties, &QAction::triggered, this, &WindowCommands::ShowInstallerFileProperties);
  connect(&s_.status, &MainStatusBar::versionPanelClicked, this, [this] {
    // A click opens the properties only when no job is busy and the loaded installer still exists
    // on disk; the menu item checks only the busy flag and an empty path.
    if (!s_.open.state.BusyFlag && FileExists(s_.open.state.LoadedInstaller)) ShowSetupProperties();
  });
  connect(m.findInstallers, &QAction::triggered, this, [this] { ShowInstallerSearch({}); });

  // The item keeps the state the user gave it, whatever the outcome.
  connect(m.associateWithExeFiles, &QAction::triggered, this, &WindowCommands::SetAssociation);
  // These use toggled rather than triggered, so the settings also follow setChecked calls made in
  // code.
  connect(m.dumpRegistry, &QAction::toggled, this, [this](bool on) { s_.settings.DumpRegSection = on; });
  connect(m.dumpCode, &QAction::toggled, this, [this](bool on) { s_.settings.DumpCodeSection = on; });
  connect(m.dumpIni, &QAction::toggled, this, [this](bool on) { s_.settings.DumpINISection = on; });
  connect(m.processEmbeddedFiles, &QAction::triggered, this, [this] {
    // The relist waits for the job to end, and the after-job hook below picks it up.
    if (s_.open.state.BusyFlag || s_.jobs.Running()) {
      relistAfterJob_ = true;
      return;
    }
    if (s_.open.state.LoadedInstaller.empty()) return;
    s_.jobs.Run([this] { s_.pipeline.ListAgain(); });
  });
  s_.jobs.SetAfterJob([this] {
    if (!relistAfterJob_) return;
    // From the loop, once the ended job's frame is gone; an extraction confirmed but not
    // started yet keeps the window busy, and the relist waits for it in turn.
    QTimer::singleShot(0, this, [this] {
      // This check runs again because another job may have started in between; the flag then stays
      // set, and that job's end tries once more.
      if (!relistAfterJob_ || s_.open.state.BusyFlag || s_.jobs.Running()) return;
      relistAfterJob_ = false;
      if (!s_.open.state.LoadedInstaller.empty()) s_.jobs.Run([this] { s_.pipeline.ListAgain(); });
    });
  });
  for (int i = 0; i < 2; ++i)
    connect(m.dndModes[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { s_.settings.DefaultDnDBehavior = i == 1; });
  for (int i = 0; i < 3; ++i)
    connect(m.onTopModes[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { s_.settings.ChildWindowsOnTop = i; });
  connect(m.showGridLines, &QAction::triggered, this, [this] { s_.settings.ListViewGridlines = true; });
  connect(m.hideGridLines, &QAction::triggered, this, [this] { s_.settings.ListViewGridlines = false; });

  // Editor 1 is the script editor, and the three file editors are numbers 2 to 4.
  connect(m.setUpScriptEditor, &QAction::triggered, this, [this] { EditEditor(1); });
  for (int i = 0; i < 3; ++i)
    connect(m.setUpFileEditor[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { EditEditor(i + 2); });
  connect(editors_, &ExternalEditorsDialog::editorChanged, this, &WindowCommands::UpdateEditorCaptions);

  connect(m.downloadUnpacker, &QAction::triggered, this, [this] { OpenLink(WebLink::UnpackerDownload); });
  connect(m.unpackerHomePage, &QAction::triggered, this, [this] { OpenLink(WebLink::UnpackerHomePage); });
  connect(m.helpContents, &QAction::triggered, this, &WindowCommands::OpenHelp);
  connect(m.contact, &QAction::triggered, this, [this] { OpenLink(WebLink::Contact); });
  connect(m.changeLog, &QAction::triggered, this, [this] { OpenLink(WebLink::ChangeLog); });
  connect(m.homePage, &QAction::triggered, this, [this] { OpenLink(WebLink::HomePage); });
  connect(m.about, &QAction::triggered, this, &WindowCommands::ShowAbout);
  UpdateEditorCaptions();
  // With no external editors offered, neither their configuration nor the script's
  // external-editor command shows.
  if (std::clamp(s_.settings.custom.ExtEditorsLimit, 0, 3) == 0) {
    m.externalEditors->setVisible(false);
    m.scriptInEditor->setVisible(false);
  }
}

void WindowCommands::CheckAssociationAtStart() {
  s_.menus.associateWithExeFiles->setChecked(
      CheckShellVerbAtStart(platform::ExecutablePath(), applicationsFolder_, platform::ProgramSearchPath(), StartDetached));
}

void WindowCommands::SetAssociation(bool on) {
  RegisterShellVerb(on, platform::ExecutablePath(), applicationsFolder_, platform::ProgramSearchPath(), StartDetached);
}

void WindowCommands::ShowSetupProperties() {
  AppState& state = s_.open.state;
  if (state.BusyFlag || state.LoadedInstaller.empty()) return;
  // The path is copied before the job starts because LoadedInstaller may change while the job
  // waits on the unpacker.
  const std::string path = state.LoadedInstaller;
  s_.jobs.Run([this, path] {
    AppState& state = s_.open.state;
    PropertiesDetails details;
    bool filled = false;
    {
      // The guard's scope ends before the window is shown, so the busy flag is clear by then; no
      // properties window is shown if a close began during the job.
      BusyGuard busy(state.BusyFlag);
      const RunCommand run = [this](const std::string& command) { return s_.open.runner.RunUnpacker(command, false); };
      // Sizes as the list and the status bar write them.
      filled = FillPropertiesDetails(path, state.UnpackerFileName, state.Script.Lines, run, s_.open.texts,
                                     s_.open.messages, details, s_.open.list.DecimalSeparator());
    }
    if (!filled || s_.jobs.Closing()) return;
    properties_->Prepare(details, path, s_.settings.custom.VerifyTrust);
    CentreOver(properties_, s_.window);
    properties_->show();
    properties_->raise();
    properties_->activateWindow();
  });
}

// The installer file's own properties, as the entry properties show an extracted file.
void WindowCommands::ShowInstallerFileProperties() {
  const std::string& installer = s_.open.state.LoadedInstaller;
  if (installer.empty()) return;
  // The facts are read through a link: the installer may well be opened through one.
  std::error_code error;
  // If the path cannot be resolved, the same error message is shown as when the facts can't be
  // read.
  const std::filesystem::path real = std::filesystem::canonical(installer, error);
  std::optional<EntryFacts> facts = error ? std::nullopt : ReadEntryFacts(real.string(), installer, "");
  if (!facts) {
    s_.open.messages.MsgDlg(OkMessage(FillPattern(s_.open.texts.Get("Msg70"), {installer}), MsgKind::Error, s_.open.texts));
    return;
  }
  // The dialog shows the path as it was opened, not the resolved target.
  facts->path = installer;
  auto* dialog = new EntryPropertiesDialog(*facts, s_.window, EntryPropertiesDialog::Subject::OwnFile);
  // Each call makes a new dialog, which deletes itself when it is closed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void WindowCommands::ShowInstallerSearch(const std::vector<std::string>& items) {
  search_->ShowWindow();
  if (!items.empty()) search_->AddDropped(items);
}

void WindowCommands::EditEditor(int editor) { editors_->EditEditor(editor); }

void WindowCommands::OpenHelp() {
  // An empty help page means the online help link is opened instead of a local file.
  if (helpPage_.empty()) OpenLink(WebLink::OnlineHelp);
  else openUrl_(QUrl::fromLocalFile(QString::fromStdString(helpPage_)));
}

void WindowCommands::OpenLink(WebLink link) { openUrl_(QUrl(QString::fromStdString(WebLinkAddress(link)))); }

void WindowCommands::ShowAbout() {
  CentreOver(about_, s_.window);
  about_->open();
}

void WindowCommands::ApplyTexts() {
  search_->ApplyTexts();
  editors_->ApplyTexts();
  about_->ApplyTexts();
  UpdateEditorCaptions();
}

void WindowCommands::UpdateEditorCaptions() {
  MainMenus& m = s_.menus;
  const ExtEditorSettings& editors = s_.settings.editors;
  m.scriptInEditor->setText(QString::fromStdString(EditorMenuCaption(1, editors, s_.open.texts) + "\tCtrl+S"));
  for (int i = 0; i < 3; ++i) {
    const int editor = i + 2;
    const std::string shown = EditorShownName(editor, GetEditor(editors, editor).name, s_.open.texts);
    m.SetViewFileCaption(m.viewEntryInEditor[static_cast<std::size_t>(i)], s_.open.texts, shown, "Ctrl+" + std::to_string(i + 1));
  }
}

void WindowCommands::ApplyOnTop(int mode, bool mainMaximized) {
  // Mode 1 always keeps the window on top, mode 2 keeps it on top only while the main window is
  // maximized, and mode 0 never does. For example, mode 2 with a normal-size main window gives
  // false.
  SetStaysOnTop(search_, mode == 1 || (mode == 2 && mainMaximized));
}

void WindowCommands::CloseWindows() {
  // Only the search window is closed here.
  if (search_->isVisible()) search_->close();
}

}  // namespace tavrix::ui
