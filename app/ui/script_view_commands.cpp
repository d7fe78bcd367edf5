#include "app/ui/script_view_commands.h"

#include <QAction>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <fstream>

#include "app/busy_guard.h"
#include "app/script_steps.h"
#include "app/ui/main_menus.h"
#include "app/ui/stays_on_top.h"
#include "contents/file_list.h"
#include "core/ascii_text.h"
#include "core/file_exists.h"
#include "core/whole_file.h"
#include "platform/folders.h"
#include "script/code_section.h"
#include "settings/external_editor_command.h"
#include "settings/message_text.h"
#include "unpacker/runner.h"
#include "viewer/ui/search_dialog.h"
#include "viewer/ui/viewer_window.h"

namespace tavrix::ui {

namespace {

constexpr const char* kTemporaryScriptName = "install_script_tmp.iss";
constexpr int kIdleCheckMs = 50;  // how often a deferred refresh looks whether the program is idle

}  // namespace

ScriptViewCommands::ScriptViewCommands(ScriptViewNeeds needs) : n_(std::move(needs)) {
  ViewerHost host;
  host.privateMode = n_.settings.custom.PrivateMode;
  host.installerLoaded = [this] { return !n_.state.LoadedInstaller.empty(); };
  host.viewEnabled = [this](ViewKind kind) {
    switch (kind) {
      case ViewKind::Registry: return n_.menus.viewregistry1->isEnabled();
      case ViewKind::Code: return n_.menus.codesection1->isEnabled();
      case ViewKind::Ini: return n_.menus.inisection1->isEnabled();
      default: return false;
    }
  };
  host.showView = [this](ViewKind kind) { ShowKind(kind); };
  host.quitProgram = [this] { n_.window->close(); };
  // Closing the viewer while its code is being decompiled ends that run.
  host.closing = [this] {
    if (codeJobRunning_) n_.state.StopFlag = true;
  };
  host.mainWindowRect = [this] {
    const QWidget* w = n_.window;
    return WindowRect{w->x(), w->y(), w->width(), w->height()};
  };
  viewer_ = new ViewerWindow(n_.settingsFile, n_.texts, n_.messages, std::move(host), n_.window);
  viewer_->setWindowFlag(Qt::Window);
  openWithDesktop = [](const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
  };
  startProgram = [](const std::vector<std::string>& arguments) {
    QStringList rest;
    for (std::size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
    return QProcess::startDetached(QString::fromStdString(arguments.front()), rest);
  };
  viewFolderChoice = [this] { return StoredViewFolderChoice(); };
  Connect();
}

// The viewer goes first: the main window, its owner, outlives this controller.
ScriptViewCommands::~ScriptViewCommands() { delete viewer_; }

void ScriptViewCommands::Connect() {
  MainMenus& m = n_.menus;
  connect(m.script1, &QAction::triggered, this, &ScriptViewCommands::ShowScript);
  connect(m.viewregistry1, &QAction::triggered, this, &ScriptViewCommands::ShowRegistry);
  connect(m.inisection1, &QAction::triggered, this, &ScriptViewCommands::ShowIni);
  // Deferred: the decompilation runs event loops of its own, which must not run inside
  // the menu's.
  connect(m.codesection1, &QAction::triggered, this,
          [this] { QTimer::singleShot(0, this, &ScriptViewCommands::ShowCode); });
  connect(m.scriptassociated1, &QAction::triggered, this, &ScriptViewCommands::ScriptInEditor);
  connect(m.scritpassociated1, &QAction::triggered, this, &ScriptViewCommands::ScriptInAssociatedProgram);
  connect(m.viewfileinternal1, &QAction::triggered, this,
          [this] { QTimer::singleShot(0, this, &ScriptViewCommands::ViewSelectedEntry); });
  for (int i = 0; i < 4; ++i) {
    connect(m.titleModes[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] {
      n_.settings.MainWindowTitle = i;
      ApplyTitle();
    });
  }
  connect(m.loaddirnames1, &QAction::toggled, this, &ScriptViewCommands::FolderNamesOptionChanged);
}

// The views.

void ScriptViewCommands::ShowKind(ViewKind kind) {
  switch (kind) {
    case ViewKind::Script: ShowScript(); break;
    case ViewKind::Registry: ShowRegistry(); break;
    case ViewKind::Ini: ShowIni(); break;
    case ViewKind::Code: ShowCode(); break;
    default: break;
  }
}

void ScriptViewCommands::ShowScript() {
  if (n_.state.LoadedInstaller.empty()) return;
  if (n_.state.Script.Lines.empty()) {
    ShowMessage(n_.texts.Get("Msg25"), MsgKind::Error);
    return;
  }
  viewer_->ShowContent(ScriptView(n_.state.Script));
  ApplyOnTop();
}

void ScriptViewCommands::ShowRegistry() {
  viewer_->ShowContent(RegistryView(n_.state.Script, viewFolderChoice(), n_.texts));
  ApplyOnTop();
}

void ScriptViewCommands::ShowIni() {
  viewer_->ShowContent(IniView(n_.state.Script, viewFolderChoice(), n_.texts));
  ApplyOnTop();
}

void ScriptViewCommands::ShowCode() {
  const std::string& installer = n_.state.LoadedInstaller;
  if (installer.empty() || codeJobRunning_) return;
  if (!FileExists(installer)) {
    ShowMessage(FillPattern(n_.texts.Get("Msg70"), {installer}), MsgKind::Error);
    return;
  }
  const CachedCode& cached = n_.state.Script.DecompiledCode;
  if (!cached.text.empty()) {
    viewer_->ShowContent(CodeView(cached));
    ApplyOnTop();
    return;
  }
  if (n_.state.BusyFlag) return;  // another job runs the unpacker
  viewer_->ShowContent(CodeContent(n_.texts.Get("Msg36"), false));
  ApplyOnTop();
  n_.runJob([this] { RunCodeJob(); });
}

void ScriptViewCommands::RunCodeJob() {
  BusyGuard busy(n_.state.BusyFlag);
  codeJobRunning_ = true;
  n_.startElapsedTimer(n_.now());
  SetActivity("MainSbt10");
  const AppState& s = n_.state;
  const CodeSectionInputs inputs{s.UnpackerFileName, s.LoadedInstaller, s.WorkFolder,
                                 DecompileSetup{s.ProgramFolder, decompileTimeLimitMs_, &s.StopFlag}};
  const RunCommand run = [this](const std::string& command) { return n_.runner.RunUnpacker(command, false); };
  CodeSectionResult result = DecompileCode(inputs, run, n_.events, n_.texts);
  codeJobRunning_ = false;
  n_.progress.StopElapsedTimer();
  n_.progress.SetStatusText(StatusPanel::Elapsed, "");
  SetActivity(result.stopped ? "MainSbt23" : "MainSbt6");

  if (!result.message.empty()) ShowMessage(result.message, MsgKind::Error);
  // A stopped run is tried again at the next [Code] view; anything else is kept.
  if (!result.stopped) n_.state.Script.DecompiledCode = result.Cached();
  // The viewer closed meanwhile stays closed.
  if (viewer_->isVisible() && viewer_->Kind() == ViewKind::Code)
    viewer_->ShowContent(CodeView(result.Cached()));
}

void ScriptViewCommands::ViewSelectedEntry() {
  if (n_.state.BusyFlag || n_.state.LoadedInstaller.empty() || !fetchSelectedEntry) return;
  const std::optional<EntryCopy> copy = fetchSelectedEntry();
  if (copy) ViewEntryCopy(*copy);
}

void ScriptViewCommands::ViewEntryCopy(const EntryCopy& copy) {
  viewer_->ShowContent(FileContent(copy.name, DisplayText(ReadWholeFile(copy.path).value_or(""), false)));
  ApplyOnTop();
}

// The script handed to other programs.

bool ScriptViewCommands::SaveTemporaryScript(std::string& path) {
  path = n_.state.WorkFolder + kTemporaryScriptName;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << JoinLines(n_.state.Script.Lines);
  out.close();
  std::vector<std::string>& temporary = n_.state.TemporaryFiles;
  if (std::find(temporary.begin(), temporary.end(), path) == temporary.end()) temporary.push_back(path);
  return out.good();
}

void ScriptViewCommands::ScriptInEditor() {
  if (n_.state.LoadedInstaller.empty()) return;
  if (n_.state.Script.Lines.empty()) {
    ShowMessage(n_.texts.Get("Msg25"), MsgKind::Error);
    return;
  }
  const ExtEditorSettings& editors = n_.settings.editors;
  if (editors.ScriptEditorPath.empty()) {
    MessageRequest ask;
    ask.text = n_.texts.Get("Msg44");
    ask.kind = MsgKind::Confirmation;
    ask.buttons = MsgButton::Yes | MsgButton::No;
    ask.captions = {n_.texts.Get("MsgDlgBtn1"), n_.texts.Get("MsgDlgBtn2")};
    if (n_.messages.MsgDlg(ask) == MsgResult::Yes && editScriptEditor)
      QTimer::singleShot(200, this, [this] { editScriptEditor(); });
    return;
  }
  std::string script;
  if (UsesDesktopTextEditor(editors.ScriptEditorPath)) {
    // Notepad, the Windows default, stands for the desktop's own choice.
    if (!SaveTemporaryScript(script) || !openWithDesktop(script)) ShowMessage(n_.texts.Get("Msg27"), MsgKind::Error);
    return;
  }
  const auto program = ResolveEditorProgram(editors.ScriptEditorPath, platform::ProgramSearchPath());
  if (!program) {
    ShowMessage(n_.texts.Get("Msg26"), MsgKind::Error);
    return;
  }
  if (!SaveTemporaryScript(script) || !startProgram(EditorArguments(*program, editors.ScriptEditorCmd, script)))
    ShowMessage(n_.texts.Get("Msg27"), MsgKind::Error);
}

void ScriptViewCommands::ScriptInAssociatedProgram() {
  if (n_.state.LoadedInstaller.empty()) return;
  if (n_.state.Script.Lines.empty()) {
    ShowMessage(n_.texts.Get("Msg25"), MsgKind::Error);
    return;
  }
  std::string script;
  if (!SaveTemporaryScript(script) || !openWithDesktop(script)) ShowMessage(n_.texts.Get("Msg28"), MsgKind::Error);
}

// What an open changes.

void ScriptViewCommands::ScriptLoaded(const ScriptLines& lines) { viewer_->ScriptLoaded(JoinLines(lines)); }

void ScriptViewCommands::ClearTextViews() {
  if (viewer_->Kind() != ViewKind::None) viewer_->Editor()->clear();
}

void ScriptViewCommands::InstallerListed() {
  // Only a viewer in sight follows the new installer; a closed one stays closed.
  const ViewKind kind = viewer_->Kind();
  if (!viewer_->isVisible() || kind < ViewKind::Registry || kind > ViewKind::Script) return;
  if (kind != ViewKind::Code) {
    viewer_->RefreshCurrentView();
    return;
  }
  // The [Code] view runs the unpacker: it waits until the open has ended.
  if (refreshPending_) return;
  refreshPending_ = true;
  auto check = std::make_shared<std::function<void()>>();
  *check = [this, check] {
    if (n_.state.BusyFlag) {
      QTimer::singleShot(kIdleCheckMs, this, *check);
      return;
    }
    refreshPending_ = false;
    if (viewer_->isVisible() && viewer_->Kind() == ViewKind::Code) viewer_->RefreshCurrentView();
  };
  QTimer::singleShot(kIdleCheckMs, this, *check);
}

void ScriptViewCommands::ApplyTitle() {
  const int mode = n_.state.LoadedInstaller.empty() ? 0 : n_.settings.MainWindowTitle;
  n_.window->setWindowTitle(QString::fromStdString(ComposeWindowTitle(n_.state, mode)));
}

void ScriptViewCommands::FolderNamesOptionChanged(bool on) {
  UpdateFolderNameSuggestions(n_.state.Script, on);
}

void ScriptViewCommands::ApplyOnTop() {
  int mode = 0;
  for (int i = 0; i < 3; ++i)
    if (n_.menus.onTopModes[static_cast<std::size_t>(i)]->isChecked()) mode = i;
  const bool onTop = mode == 1 || (mode == 2 && n_.window->isMaximized());
  SetStaysOnTop(viewer_, onTop);
  SetStaysOnTop(viewer_->Search(), onTop);
}

void ScriptViewCommands::CloseWindows() {
  if (viewer_->isVisible()) viewer_->close();
}

ViewFolderChoice ScriptViewCommands::StoredViewFolderChoice() const {
  return StoredViewFolder(n_.settingsFile.Load(), n_.settings.custom.PrivateMode, platform::HomeFolder(),
                          n_.state.Script);
}

void ScriptViewCommands::ShowMessage(const std::string& text, MsgKind kind) {
  n_.messages.MsgDlg(OkMessage(text, kind, n_.texts));
}

void ScriptViewCommands::SetActivity(const char* key) {
  n_.progress.SetStatusText(StatusPanel::Activity, n_.texts.Get("MainSbt5") + " " + n_.texts.Get(key));
}

}  // namespace tavrix::ui
