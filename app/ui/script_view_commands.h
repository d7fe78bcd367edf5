// The main window's script views: the viewer window it hosts, the script in the viewer, an
// external editor or the associated program, the [Registry], [INI] and [Code] views, and
// one list entry viewed internally.
#pragma once
#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

#include "app/script_views.h"
#include "app/single_entry.h"
#include "script/code_decompile.h"
#include "viewer/view_content.h"

namespace tavrix::ui {

class EntryActionCommands;
class ExtractionCommands;
class ViewerWindow;
class WindowCommands;
struct WindowServices;

class ScriptViewCommands : public QObject {
  Q_OBJECT
 public:
  // The views reach three other controllers: the external editors dialog (windows), the
  // selected entry's copy (entries) and the Extract dialog's choices (extraction).
  ScriptViewCommands(WindowServices& services, WindowCommands& windows, EntryActionCommands& entries,
                     ExtractionCommands& extraction);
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

 private:
  void Connect();
  void RunCodeJob();
  bool SaveTemporaryScript(std::string& path);
  void ShowMessage(const std::string& text, MsgKind kind);
  void SetActivity(const char* key);

  WindowServices& s_;
  WindowCommands& windows_;
  EntryActionCommands& entries_;
  ExtractionCommands& extraction_;
  ViewerWindow* viewer_ = nullptr;
  int decompileTimeLimitMs_ = kDecompileTimeLimitMs;
  bool codeJobRunning_ = false;
  bool refreshPending_ = false;
};

}  // namespace tavrix::ui
