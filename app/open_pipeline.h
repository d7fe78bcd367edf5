// Opening an installer: the identification gate, the open pipeline, the script fetch and
// the five ways an installer arrives (start-up, Open dialog, drop, recent file, search).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/open_gate.h"
#include "app/ports.h"
#include "app/recent_files.h"
#include "contents/list_installer_files.h"
#include "contents/setup_details.h"
#include "script/script_loader.h"
#include "settings/language_texts.h"
#include "settings/main_settings.h"
#include "unpacker/runner.h"

namespace tavrix {

class FileList;
class TypeIconIndex;

// Where an open came from; the gate's buttons and the recent-files step depend on it.
enum class OpenEntry { StartUp, OpenDialog, Drop, RecentFile, Search };
// (The gate's pure decisions and the drop rules live in app/open_gate.h.)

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

  // Listing hooks (see ListingHooks); optional.
  virtual void ClearTextViews() {}
  virtual void FocusList() {}
  virtual void ShowProgressStrip(bool /*shown*/) {}
  virtual void SetTaskbarState(int /*state*/) {}
  // The viewer's Jump menu from freshly loaded script lines; optional.
  virtual void RebuildJumpMenu(const ScriptLines& /*lines*/) {}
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
  FileList& list;
  TypeIconIndex& icons;
  RecentFiles& recent;
  OpenWindowPort& window;
};

// Runner options that match the settings: the launcher, and the full installer
// identification (with InnoDTCRBufferSize) for wording the "not an installer" failure.
RunnerOptions OpenRunnerOptions(const MainSettings& settings);

class OpenPipeline {
 public:
  explicit OpenPipeline(OpenContext context);

  // Gate and pipeline with BusyFlag set and drops refused (both restored). Refused
  // silently while BusyFlag is already set. force skips the gate ("-ForceLoad").
  // True when the script was fetched (the installer is now LoadedInstaller).
  bool OpenInstaller(const std::string& path, OpenEntry entry, bool force = false);
  // The pipeline with the force flag; nothing when the file or the unpacker is missing.
  bool OpenForced(const std::string& path);
  // The installer search's open: nothing when the file or the unpacker is missing;
  // else the gate and the pipeline.
  bool OpenChecked(const std::string& path);
  // The pipeline's first step: the script through the unpacker, then LoadScript.
  bool FetchScript(const std::string& path, bool force);
  // Files dropped on the main window: Msg22 while busy, Msg23 for other types, the
  // installer search for several items or a folder; otherwise opens the file.
  void HandleDrop(const std::vector<std::string>& paths);
  // A click on a recent path: opens it (without re-adding it), or offers to remove it
  // (Msg24) when the file is gone.
  void OpenRecent(const std::string& path);
  // The housekeeping items of the recent-files menu.
  void ClearNonExistentRecent();
  void ClearAllRecent();

  // The details state the last open produced (the window applies it at each open).
  const DetailsWindowState& Details() const { return details_; }
  const ListingResult& LastListing() const { return listing_; }

 private:
  GateAnswer Gate(const std::string& path, OpenEntry entry, bool force);
  bool RunPipeline(const std::string& path, OpenEntry entry, bool force);
  bool Available(const std::string& path) const;  // the file and the unpacker exist
  void FetchFailed();

  OpenContext c_;
  DetailsWindowState details_;
  ListingResult listing_;
  std::optional<std::int64_t> fetchStart_;  // Timer3's start, handed on to the listing
};

}  // namespace tavrix
