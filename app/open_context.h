// What an open works with: the main window's side of it (one port) and the shared state,
// settings, runner, ports and objects, bundled in one context.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/recent_files.h"
#include "contents/setup_details.h"
#include "core/ports.h"
#include "script/files_section.h"
#include "script/script_loader.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "unpacker/runner.h"

namespace tavrix {

class FileList;
class TypeIconIndex;
struct ListingResult;

// The main window's effects during an open that the generic ports lack. The GUI implements
// it on its widgets; tests record the calls. Timer3 is started here and stopped through
// ProgressPort::StopElapsedTimer (as the runner and the listing stop it).
class OpenWindowPort {
 public:
  virtual ~OpenWindowPort() = default;

  virtual void EnableList(bool enabled) = 0;  // ListView1
  virtual void DeselectAll() = 0;
  virtual void EnableLog() = 0;  // Log1
  // A new installer: the list-search box gets its normal colour and search start 0; the
  // list view's tag becomes -1.
  virtual void ResetForNewInstaller() = 0;
  virtual void StartElapsedTimer(std::int64_t startTick) = 0;  // Timer3
  virtual void SetWindowTitle(const std::string& title) = 0;
  virtual void ApplyDetails(const DetailsWindowState& details) = 0;
  virtual void ApplyScriptMenus(const ScriptMenuState& menus) = 0;
  // After a listing: type and folder menus (when built), Detectbundledinstallers1's tag,
  // the Extract button (enable when result.enableExtract; otherwise leave it).
  virtual void ApplyListing(const ListingResult& result) = 0;
  virtual void RecentFilesChanged(const RecentFiles& recent) = 0;  // rebuild Recentfiles1
  virtual void AcceptDrops(bool accept) = 0;
  virtual void CloseProgram() = 0;  // starts Timer5, which closes the main window
  // Brings the installer search window up and hands it the dropped items.
  virtual void ShowInstallerSearch(const std::vector<std::string>& items) = 0;
  // The strings list and the viewer lose the previous installer's texts.
  virtual void ClearTextViews() = 0;
  // The list view takes the focus unless the list-search box has it.
  virtual void FocusList() = 0;
  virtual void ShowProgressStrip(bool shown) = 0;
  virtual void SetTaskbarState(int state) = 0;  // 0 none, 2 normal
  // The viewer's Jump menu from freshly loaded script lines.
  virtual void RebuildJumpMenu(const ScriptLines& lines) = 0;
  // The Extract dialog's language and rename choices from the [Files] section.
  virtual void ApplyExtractChoices(const ExtractChoices&) {}
};

// A window port that does nothing, for runs without a window (benchmarks).
class NullOpenWindow : public OpenWindowPort {
 public:
  void EnableList(bool) override {}
  void DeselectAll() override {}
  void EnableLog() override {}
  void ResetForNewInstaller() override {}
  void StartElapsedTimer(std::int64_t) override {}
  void SetWindowTitle(const std::string&) override {}
  void ApplyDetails(const DetailsWindowState&) override {}
  void ApplyScriptMenus(const ScriptMenuState&) override {}
  void ApplyListing(const ListingResult&) override {}
  void RecentFilesChanged(const RecentFiles&) override {}
  void AcceptDrops(bool) override {}
  void CloseProgram() override {}
  void ShowInstallerSearch(const std::vector<std::string>&) override {}
  void ClearTextViews() override {}
  void FocusList() override {}
  void ShowProgressStrip(bool) override {}
  void SetTaskbarState(int) override {}
  void RebuildJumpMenu(const ScriptLines&) override {}
};

// Everything an open touches. The settings are the main window's loaded settings
// (ForceISLoad, InnoDTCRBufferSize, and the option checkmarks it keeps up to date:
// LoadDirNames, ProcessEmbeddedFiles, AutodetectEncFiles, ConvertCMSection). The recent
// files are saved with the settings at close (MRUList; private mode stores none).
struct OpenContext {
  AppState& state;
  const LanguageTexts& texts;
  const MainSettings& settings;
  UnpackerRunner& runner;
  MessagePort& messages;
  ProgressPort& progress;
  PumpPort& pump;
  ClockPort& clock;
  EventPort& events;
  FileList& list;
  TypeIconIndex& icons;
  RecentFiles& recent;
  OpenWindowPort& window;
};

// The runner's environment for this program: the unpacker's folder, the launcher, the
// stop flag, and the full installer identification (with InnoDTCRBufferSize) for wording
// the "not an installer" failure.
RunnerEnvironment OpenRunnerEnvironment(const AppState& state, const MainSettings& settings);

}  // namespace tavrix
