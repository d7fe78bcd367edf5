/*
 * Drives the viewer window from the main window's menus. It builds the viewer with callbacks back
 * into the window's state, shows the script, [Registry], [INI] and [Code] views and a selected
 * entry's copy, and hands the script to external programs through a temporary file. The [Code]
 * view runs the unpacker as a window job and caches its result in the script, so later views skip
 * the run. codeJobRunning_ and BusyFlag keep that run from overlapping others. ScriptLoaded,
 * ClearTextViews and InstallerListed keep the viewer in step with a newly opened installer.
 */
#include "app/ui/script_view_commands.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <fstream>

#include "app/busy_guard.h"
#include "app/script_steps.h"
#include "app/ui/entry_action_commands.h"
#include "app/ui/extraction_commands.h"
#include "app/ui/main_menus.h"
#include "app/ui/stays_on_top.h"
#include "app/ui/window_commands.h"
#include "app/ui/window_jobs.h"
#include "app/ui/window_services.h"
#include "contents/file_list.h"
#include "core/ascii_text.h"
#include "core/file_exists.h"
#include "core/whole_file.h"
#include "platform/folders.h"
#include "script/code_section.h"
#include "settings/external_editor_command.h"
#include "settings/message_text.h"
#include "settings/main_settings.h"
#include "settings/settings_file.h"
#include "unpacker/runner.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui {

namespace {

// Always the same name in the work folder, so each save overwrites the previous copy.
constexpr const char* kTemporaryScriptName = "install_script_tmp.iss";
constexpr int kIdleCheckMs = 50;  // how often a deferred refresh looks whether the program is idle

}  // namespace

ScriptViewCommands::ScriptViewCommands(WindowServices& services, WindowCommands& windows,
                                       EntryActionCommands& entries, ExtractionCommands& extraction)
    : s_(services), windows_(windows), entries_(entries), extraction_(extraction) {
  ViewerHost host;
  host.privateMode = s_.settings.custom.PrivateMode;
  // The host callbacks capture this, so they read the window's state as it is when the viewer
  // calls them, not as it was here.
  host.installerLoaded = [this] { return !s_.open.state.LoadedInstaller.empty(); };
  // Mirrors the main window's View menu actions; any other kind, the script included, counts as
  // disabled.
  host.viewEnabled = [this](ViewKind kind) {
    switch (kind) {
      case ViewKind::Registry: return s_.menus.registryView->isEnabled();
      case ViewKind::Code: return s_.menus.codeView->isEnabled();
      case ViewKind::Ini: return s_.menus.iniView->isEnabled();
      default: return false;
    }
  };
  host.showView = [this](ViewKind kind) { ShowKind(kind); };
  // Quitting from the viewer closes the main window, so it takes the main window's close path.
  host.quitProgram = [this] { s_.window->close(); };
  // Closing the viewer while its code is being decompiled ends that run.
  host.closing = [this] {
    if (codeJobRunning_) s_.open.state.StopFlag = true;
  };
  host.mainWindowRect = [this] {
    const QWidget* w = s_.window;
    return WindowRect{w->x(), w->y(), w->width(), w->height()};
  };
  // Parented to the main window but flagged as a window of its own, so it gets its own frame
  // rather than being drawn inside its parent.
  viewer_ = new ViewerWindow(s_.settingsFile, s_.open.texts, s_.open.messages, std::move(host), s_.window);
  viewer_->setWindowFlag(Qt::Window);
  Connect();
}

// The viewer goes first: the main window, its owner, outlives this controller.
ScriptViewCommands::~ScriptViewCommands() { delete viewer_; }

void ScriptViewCommands::Connect() {
  MainMenus& m = s_.menus;
  connect(m.scriptInViewer, &QAction::triggered, this, &ScriptViewCommands::ShowScript);
  connect(m.registryView, &QAction::triggered, this, &ScriptViewCommands::ShowRegistry);
  connect(m.iniView, &QAction::triggered, this, &ScriptViewCommands::ShowIni);
  // Deferred: the decompilation runs event loops of its own, which must not run inside
  // the menu's.
  connect(m.codeView, &QAction::triggered, this,
          [this] { QTimer::singleShot(0, this, &ScriptViewCommands::ShowCode); });
  connect(m.scriptInEditor, &QAction::triggered, this, &ScriptViewCommands::ScriptInEditor);
  connect(m.scriptInAssociatedProgram, &QAction::triggered, this, &ScriptViewCommands::ScriptInAssociatedProgram);
  // Deferred the same way, so fetching the entry starts after the menu's handling has returned.
  connect(m.viewEntryInternally, &QAction::triggered, this,
          [this] { QTimer::singleShot(0, this, &ScriptViewCommands::ViewSelectedEntry); });
  // The four title modes; the action's index is stored as MainWindowTitle.
  for (int i = 0; i < 4; ++i) {
    connect(m.titleModes[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
      s_.settings.MainWindowTitle = i;
      ApplyTitle();
    });
  }
  connect(m.loadFolderNames, &QAction::toggled, this, &ScriptViewCommands::FolderNamesOptionChanged);
}

// The views.

void ScriptViewCommands::ShowKind(ViewKind kind) {
  switch (kind) {
    case ViewKind::Script: ShowScript(); break;
    case ViewKind::Registry: ShowRegistry(); break;
    case ViewKind::Ini: ShowIni(); break;
    case ViewKind::Code: ShowCode(); break;
    // ViewKind::None and any other kind do nothing.
    default: break;
  }
}

void ScriptViewCommands::ShowScript() {
  // With no installer loaded this does nothing; a loaded one whose script has no lines gets error
  // Msg25.
  if (s_.open.state.LoadedInstaller.empty()) return;
  if (s_.open.state.Script.Lines.empty()) {
    ShowMessage(s_.open.texts.Get("Msg25"), MsgKind::Error);
    return;
  }
  viewer_->ShowContent(ScriptView(s_.open.state.Script));
  ApplyOnTop();
}

void ScriptViewCommands::ShowRegistry() {
  // Built from the script, passing the Extract dialog's current view choice.
  viewer_->ShowContent(RegistryView(s_.open.state.Script, extraction_.ViewChoice(), s_.open.texts));
  ApplyOnTop();
}

void ScriptViewCommands::ShowIni() {
  viewer_->ShowContent(IniView(s_.open.state.Script, extraction_.ViewChoice(), s_.open.texts));
  ApplyOnTop();
}

void ScriptViewCommands::ShowCode() {
  const std::string& installer = s_.open.state.LoadedInstaller;
  // codeJobRunning_ keeps a repeated trigger from starting a second run.
  if (installer.empty() || codeJobRunning_) return;
  if (!FileExists(installer)) {
    ShowMessage(FillPattern(s_.open.texts.Get("Msg70"), {installer}), MsgKind::Error);
    return;
  }
  // A cached result is shown at once, without running the unpacker again.
  const CachedCode& cached = s_.open.state.Script.DecompiledCode;
  if (!cached.text.empty()) {
    viewer_->ShowContent(CodeView(cached));
    ApplyOnTop();
    return;
  }
  // Checked after the cache, so cached code shows even while another job is busy.
  if (s_.open.state.BusyFlag || s_.jobs.Running()) return;  // another job runs the unpacker
  // Placeholder text Msg36 shows until the job's result replaces it.
  viewer_->ShowContent(CodeContent(s_.open.texts.Get("Msg36"), false));
  ApplyOnTop();
  s_.jobs.Run([this] { RunCodeJob(); });
}

void ScriptViewCommands::RunCodeJob() {
  // busy is given BusyFlag for the whole job; ShowCode, ViewSelectedEntry and InstallerListed
  // check that flag before using the unpacker.
  BusyGuard busy(s_.open.state.BusyFlag);
  codeJobRunning_ = true;
  s_.open.window.StartElapsedTimer(s_.open.clock.NowMilliseconds());
  SetActivity("MainSbt10");
  const AppState& s = s_.open.state;
  const CodeSectionInputs inputs = CodeInputs(s, s_.open.settings.custom, decompileTimeLimitMs_);
  const RunCommand run = [this](const std::string& command) { return s_.open.runner.RunUnpacker(command, false); };
  CodeSectionResult result = DecompileCode(inputs, run, s_.open.events, s_.open.texts);
  // Reset before the result is handled, so from here on closing the viewer no longer stops
  // anything.
  codeJobRunning_ = false;
  s_.open.progress.StopElapsedTimer();
  s_.open.progress.SetStatusText(StatusPanel::Elapsed, "");
  // Activity reads MainSbt23 for a stopped run and MainSbt6 otherwise, each after the MainSbt5
  // prefix that SetActivity adds.
  SetActivity(result.stopped ? "MainSbt23" : "MainSbt6");

  if (!result.message.empty()) ShowMessage(result.message, MsgKind::Error);
  // A stopped run is tried again at the next [Code] view; anything else is kept.
  if (!result.stopped) s_.open.state.Script.DecompiledCode = result.Cached();
  // The viewer closed meanwhile stays closed.
  if (viewer_->isVisible() && viewer_->Kind() == ViewKind::Code)
    viewer_->ShowContent(CodeView(result.Cached()));
}

void ScriptViewCommands::ViewSelectedEntry() {
  // Nothing happens while another job holds BusyFlag or before an installer is loaded;
  // FetchSelected giving no copy also ends here.
  if (s_.open.state.BusyFlag || s_.open.state.LoadedInstaller.empty()) return;
  const std::optional<EntryCopy> copy = entries_.FetchSelected();
  if (copy) ViewEntryCopy(*copy);
}

void ScriptViewCommands::ViewEntryCopy(const EntryCopy& copy) {
  // A file that cannot be read shows as empty text.
  viewer_->ShowContent(FileContent(copy.name, DisplayText(ReadWholeFile(copy.path).value_or(""), false)));
  ApplyOnTop();
}

// The script handed to other programs.

bool ScriptViewCommands::SaveTemporaryScript(std::string& path) {
  // Joined by plain concatenation, so WorkFolder has to end with a path separator.
  path = s_.open.state.WorkFolder + kTemporaryScriptName;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << JoinLines(s_.open.state.Script.Lines);
  out.close();
  std::vector<std::string>& temporary = s_.open.state.TemporaryFiles;
  // Listed once however often the script is saved, and even when the save fails.
  if (std::find(temporary.begin(), temporary.end(), path) == temporary.end()) temporary.push_back(path);
  // Checked after close, so a failed flush counts; a file that could not be opened also gives
  // false.
  return out.good();
}

void ScriptViewCommands::ScriptInEditor() {
  if (s_.open.state.LoadedInstaller.empty()) return;
  if (s_.open.state.Script.Lines.empty()) {
    ShowMessage(s_.open.texts.Get("Msg25"), MsgKind::Error);
    return;
  }
  const ExtEditorSettings& editors = s_.settings.editors;
  // With no editor configured, a Yes opens the external editors dialog from a 200 ms single-shot
  // timer, after this message box has returned.
  if (editors.ScriptEditorPath.empty()) {
    MessageRequest ask;
    ask.text = s_.open.texts.Get("Msg44");
    ask.kind = MsgKind::Confirmation;
    ask.buttons = MsgButton::Yes | MsgButton::No;
    ask.captions = {s_.open.texts.Get("MsgDlgBtn1"), s_.open.texts.Get("MsgDlgBtn2")};
    if (s_.open.messages.MsgDlg(ask) == MsgResult::Yes)
      QTimer::singleShot(200, this, [this] { windows_.EditEditor(1); });
    return;
  }
  std::string script;
  // Both branches save the script first; any failure to save or start shows Msg27.
  if (UsesDesktopTextEditor(editors.ScriptEditorPath)) {
    // Notepad, the Windows default, stands for the desktop's own choice.
    if (!SaveTemporaryScript(script) || !s_.desktop.starter.openWithDesktop(script)) ShowMessage(s_.open.texts.Get("Msg27"), MsgKind::Error);
    return;
  }
  // The configured editor is looked up along the program search path; if none is found, Msg26
  // shows and nothing is saved.
  const auto program = ResolveEditorProgram(editors.ScriptEditorPath, platform::ProgramSearchPath());
  if (!program) {
    ShowMessage(s_.open.texts.Get("Msg26"), MsgKind::Error);
    return;
  }
  if (!SaveTemporaryScript(script) || !s_.desktop.starter.start(EditorArguments(*program, editors.ScriptEditorCmd, script)))
    ShowMessage(s_.open.texts.Get("Msg27"), MsgKind::Error);
}

void ScriptViewCommands::ScriptInAssociatedProgram() {
  if (s_.open.state.LoadedInstaller.empty()) return;
  if (s_.open.state.Script.Lines.empty()) {
    ShowMessage(s_.open.texts.Get("Msg25"), MsgKind::Error);
    return;
  }
  std::string script;
  // Save and open failures share one message, Msg28.
  if (!SaveTemporaryScript(script) || !s_.desktop.starter.openWithDesktop(script)) ShowMessage(s_.open.texts.Get("Msg28"), MsgKind::Error);
}

// What an open changes.

void ScriptViewCommands::ScriptLoaded(const ScriptLines& lines) { viewer_->ScriptLoaded(JoinLines(lines)); }

void ScriptViewCommands::ClearTextViews() {
  // Only a viewer that has shown some kind is cleared; ViewKind::None leaves the editor alone.
  if (viewer_->Kind() != ViewKind::None) viewer_->Editor()->clear();
}

void ScriptViewCommands::InstallerListed() {
  // Only a viewer in sight follows the new installer; a closed one stays closed.
  const ViewKind kind = viewer_->Kind();
  // Only kinds ordered from Registry to Script pass this range check.
  if (!viewer_->isVisible() || kind < ViewKind::Registry || kind > ViewKind::Script) return;
  if (kind != ViewKind::Code) {
    viewer_->RefreshCurrentView();
    return;
  }
  // The [Code] view runs the unpacker: it waits until the open has ended.
  if (refreshPending_) return;
  // refreshPending_ keeps a single polling chain however many listings end while the open is still
  // busy.
  refreshPending_ = true;
  // The check holds a shared pointer to itself, so each re-armed timer can copy it again.
  auto check = std::make_shared<std::function<void()>>();
  *check = [this, check] {
    if (s_.open.state.BusyFlag) {
      QTimer::singleShot(kIdleCheckMs, this, *check);
      return;
    }
    refreshPending_ = false;
    if (viewer_->isVisible() && viewer_->Kind() == ViewKind::Code) viewer_->RefreshCurrentView();
  };
  // Example: busy at 50 and 100 ms, idle at 150 ms, so the refresh runs once at 150 ms if the Code
  // view is still shown.
  QTimer::singleShot(kIdleCheckMs, this, *check);
}

void ScriptViewCommands::ApplyTitle() {
  // Without an installer the title uses mode 0 whatever the setting.
  const int mode = s_.open.state.LoadedInstaller.empty() ? 0 : s_.settings.MainWindowTitle;
  s_.window->setWindowTitle(QString::fromStdString(ComposeWindowTitle(s_.open.state, mode)));
}

void ScriptViewCommands::FolderNamesOptionChanged(bool on) {
  UpdateFolderNameSuggestions(s_.open.state.Script, on);
  extraction_.FolderNamesChanged();  // its folder names follow the suggestions
}

void ScriptViewCommands::ApplyOnTop() {
  int mode = 0;
  // The last checked of the three modes wins; none checked counts as mode 0.
  for (int i = 0; i < 3; ++i)
    if (s_.menus.onTopModes[static_cast<std::size_t>(i)]->isChecked()) mode = i;
  const bool onTop = mode == 1 || (mode == 2 && s_.window->isMaximized());
  SetStaysOnTop(viewer_, onTop);
  // The viewer's search dialog follows, so it stays above or below along with the viewer.
  SetStaysOnTop(viewer_->Search(), onTop);
}

void ScriptViewCommands::CloseWindows() {
  // Only a visible viewer is closed.
  if (viewer_->isVisible()) viewer_->close();
}

void ScriptViewCommands::ShowMessage(const std::string& text, MsgKind kind) {
  s_.open.messages.MsgDlg(OkMessage(text, kind, s_.open.texts));
}

void ScriptViewCommands::SetActivity(const char* key) {
  // The activity panel shows the MainSbt5 text, a space, then the given key's text.
  s_.open.progress.SetStatusText(StatusPanel::Activity, s_.open.texts.Get("MainSbt5") + " " + s_.open.texts.Get(key));
}

}  // namespace tavrix::ui
