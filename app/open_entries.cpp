// The ways an installer reaches the open pipeline besides OpenInstaller itself: forced and
// checked opens, drops on the main window, and the recent-files menu.
#include <filesystem>
#include <system_error>

#include "app/busy_guard.h"
#include "app/open_pipeline.h"
#include "app/unpacker_choice.h"
#include "core/file_exists.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix {

namespace {

// The error_code overload does not throw; any filesystem error counts as not a folder.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

// The path must exist, and an unpacker must lie in the program folder: the default one, or the
// configured name when one is set.
bool OpenPipeline::Available(const std::string& path) const {
  if (!FileExists(path)) return false;
  const std::string& folder = c_.state.ProgramFolder;
  return FileExists(folder + kDefaultUnpackerName) ||
         (!c_.state.UnpackerFileName.empty() && FileExists(folder + c_.state.UnpackerFileName));
}

// Opens without the identification gate and is refused while busy; force=true also makes the fetch
// run with the diagnosis path.
bool OpenPipeline::OpenForced(const std::string& path) {
  if (c_.state.BusyFlag || !Available(path)) return false;
  BusyGuard busy(c_.state.BusyFlag);
  c_.window.AcceptDrops(false);
  // The entry is Search, so RunPipeline adds the file to the recent list.
  const bool opened = RunPipeline(path, OpenEntry::Search, true);
  c_.window.AcceptDrops(true);
  return opened;
}

// Checks the file and an unpacker first, then takes the regular, gated open.
bool OpenPipeline::OpenChecked(const std::string& path) {
  if (!Available(path)) return false;
  return OpenInstaller(path, OpenEntry::Search);
}

void OpenPipeline::HandleDrop(const std::vector<std::string>& paths) {
  // While busy, only single-file drops are refused; several items or a folder still reach the
  // search window.
  switch (ClassifyDrop(paths, c_.state.BusyFlag, IsFolder)) {
    case DropAction::None:
      break;
    case DropAction::Search:
      c_.window.ShowInstallerSearch(paths);
      break;
    case DropAction::Busy:
      ShowInformation(c_.messages, c_.texts, kPleaseWait);
      break;
    case DropAction::Unsupported:
      ShowInformation(c_.messages, c_.texts, kOnlyInstallerFiles);
      break;
    case DropAction::Open:
      // Reached only for exactly one path, so front() is the dropped file.
      OpenInstaller(paths.front(), OpenEntry::Drop);
      break;
  }
}

// A busy window is reported, not queued; the recent entry is opened later only if the user picks
// it again.
void OpenPipeline::OpenRecent(const std::string& path) {
  if (c_.state.BusyFlag) {
    ShowInformation(c_.messages, c_.texts, kPleaseWait);
    return;
  }
  if (FileExists(path)) {
    OpenInstaller(path, OpenEntry::RecentFile);
    return;
  }
  // The file is gone: the user is asked whether to drop it, and only Yes removes it and rebuilds
  // the menu.
  MessageRequest request;
  request.text = c_.texts.Get(kRecentFileMissing);
  request.kind = MsgKind::Error;
  request.buttons = MsgButton::Yes | MsgButton::No;
  request.captions = {c_.texts.Get(kButtonYes), c_.texts.Get(kButtonNo)};
  if (c_.messages.MsgDlg(request) != MsgResult::Yes) return;
  c_.recent.Remove(path);
  c_.window.RecentFilesChanged(c_.recent);
}

void OpenPipeline::ClearNonExistentRecent() {
  // Drops each recent entry whose file no longer exists, then rebuilds Recentfiles1.
  c_.recent.ClearNonExistent([](const std::string& path) { return FileExists(path); });
  c_.window.RecentFilesChanged(c_.recent);
}

void OpenPipeline::ClearAllRecent() {
  c_.recent.ClearAll();
  c_.window.RecentFilesChanged(c_.recent);
}

}  // namespace tavrix
