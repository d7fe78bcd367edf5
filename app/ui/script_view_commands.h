// The main window's script views: the viewer window it hosts, the script in the viewer, an
// external editor or the associated program, the [Registry], [INI] and [Code] views, and
// one list entry viewed internally.
#pragma once
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/script_views.h"
#include "app/single_entry.h"
#include "core/ports.h"
#include "script/code_decompile.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "settings/settings_file.h"
#include "viewer/view_content.h"

class QTableView;
class QWidget;

namespace tavrix {
class FileList;
class UnpackerRunner;
}

namespace tavrix::ui {

class ViewerWindow;
struct MainMenus;

// What the commands work with; the main window hands it over once.
struct ScriptViewNeeds {
  QWidget* window;  // the main window, the viewer's owner
  AppState& state;
  MainSettings& settings;
  const SettingsFile& settingsFile;
  const LanguageTexts& texts;
  MessagePort& messages;
  UnpackerRunner& runner;
  EventPort& events;
  ProgressPort& progress;
  MainMenus& menus;
  FileList& files;
  QTableView* list;
  // Runs a command that runs the unpacker, with Stop shown (the window's own frame).
  std::function<void(const std::function<void()>&)> runJob;
  std::function<void(std::int64_t startTick)> startElapsedTimer;  // Timer3
  std::function<std::int64_t()> now;
};

class ScriptViewCommands : public QObject {
  Q_OBJECT
 public:
  explicit ScriptViewCommands(ScriptViewNeeds needs);
  ~ScriptViewCommands() override;

  ViewerWindow* Viewer() const { return viewer_; }

  // The View menu and the keys.
  void ShowScript();                 // Script1, Ctrl+D
  void ShowRegistry();               // Viewregistry1
  void ShowIni();                    // INIsection1
  void ShowCode();                   // Codesection1
  void ShowKind(ViewKind kind);      // the viewer's own View menu
  void ScriptInEditor();             // Scriptassociated1, Ctrl+S
  void ScriptInAssociatedProgram();  // Scritpassociated1, Ctrl+W
  void ViewSelectedEntry();          // Viewfileinternal1, Ctrl+`
  void ViewEntryCopy(const EntryCopy& copy);  // an entry's copy shown as text

  // What an open changes in the views.
  void ScriptLoaded(const ScriptLines& lines);  // the Jump menu
  void ClearTextViews();                        // the listing begins
  void InstallerListed();                       // the shown view follows the new installer
  // The window title after the title mode changed.
  void ApplyTitle();
  // loaddirnames1 switched: suggestions loaded from the script, or cleared.
  void FolderNamesOptionChanged(bool on);
  // ChildWindowsOnTop applied to the viewer: on top always (mode 1), or while the main
  // window is maximised (mode 2).
  void ApplyOnTop();
  // The main window closes: the viewer saves its settings.
  void CloseWindows();

  bool CodeJobRunning() const { return codeJobRunning_; }
  void SetDecompileTimeLimit(int milliseconds) { decompileTimeLimitMs_ = milliseconds; }
  // The Extract dialog's destination, folder name and {app}-only choice the [Registry] and
  // [INI] views use; by default the dialog's stored settings and the first suggestion.
  std::function<ViewFolderChoice()> viewFolderChoice;
  // Opens the external editors dialog for the script editor.
  std::function<void()> editScriptEditor;
  // The one selected entry's file in the work folder (the entry commands fetch it).
  std::function<std::optional<EntryCopy>()> fetchSelectedEntry;
  // The desktop's openers; tests replace them.
  std::function<bool(const std::string& path)> openWithDesktop;
  std::function<bool(const std::vector<std::string>& arguments)> startProgram;

 private:
  void Connect();
  void RunCodeJob();
  bool SaveTemporaryScript(std::string& path);
  ViewFolderChoice StoredViewFolderChoice() const;
  void ShowMessage(const std::string& text, MsgKind kind);
  void SetActivity(const char* key);

  ScriptViewNeeds n_;
  ViewerWindow* viewer_ = nullptr;
  int decompileTimeLimitMs_ = kDecompileTimeLimitMs;
  bool codeJobRunning_ = false;
  bool refreshPending_ = false;
};

}  // namespace tavrix::ui
