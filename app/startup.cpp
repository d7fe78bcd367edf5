/*
 * Start-up and close steps that work on AppState alone. A "-WDir:" parameter fills WorkFolder, and
 * PrepareWorkFolder creates a fresh folder only when that left it empty. PrepareUnpacker fills
 * UnpackerFileName, which OpensAtStartup then reads, so it has to run first. Both preparing steps
 * mark a failure by setting BusyFlag and showing a message. At close, DeleteWorkFiles empties
 * TemporaryFiles and removes the work folder only where IsInsideWorkArea, comparing resolved paths
 * element by element, puts it inside the work area.
 */
#include "app/startup.h"

#include <cstdio>
#include <filesystem>

#include "app/open_gate.h"
#include "app/unpacker_choice.h"
#include "app/work_folder.h"
#include "core/file_exists.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"

namespace tavrix {

namespace {

// Looks up key in the language texts and shows it as an OkMessage of the given kind.
void ShowOkMessage(MessagePort& messages, const LanguageTexts& texts, std::string_view key,
                   MsgKind kind) {
  messages.MsgDlg(OkMessage(texts.Get(key), kind, texts));
}


}  // namespace

void ApplyWorkFolderParameter(const StartupParameters& params, AppState& state) {
  if (!params.workFolder || params.workFolder->empty()) return;
  state.WorkFolder = *params.workFolder;
  // The empty case returned above, so back() has a character: "/data/w" becomes "/data/w/", and
  // "/data/w/" stays as it is.
  if (state.WorkFolder.back() != '/') state.WorkFolder.push_back('/');
}

bool PrepareWorkFolder(AppState& state, const std::string& tempFolder, const std::tm& now,
                       MessagePort& messages, const LanguageTexts& texts) {
  // A folder given by "-WDir:" is kept as it is; no fresh one is made.
  if (!state.WorkFolder.empty()) return true;
  state.WorkFolder = CreateFreshWorkFolder(tempFolder, now);
  // An empty result from CreateFreshWorkFolder means the folder could not be made.
  if (!state.WorkFolder.empty()) return true;
  // BusyFlag stays set, and the entry commands check it and refuse to act without a work folder.
  state.BusyFlag = true;
  ShowOkMessage(messages, texts, kCannotCreateTempFolder, MsgKind::Error);
  return false;
}

std::optional<std::string> PrepareUnpacker(AppState& state, const std::string& customName,
                                           MessagePort& messages, const LanguageTexts& texts) {
  state.UnpackerFileName = ChooseUnpackerFileName(state.ProgramFolder, customName);
  // An empty name means no unpacker was found in the program folder.
  if (state.UnpackerFileName.empty()) {
    state.BusyFlag = true;
    ShowOkMessage(messages, texts, kUnpackerNotFound, MsgKind::Information);
    return std::nullopt;
  }
  return DownloadCommandCaption(texts,
                                UnpackerVersion(state.ProgramFolder + state.UnpackerFileName));
}

bool OpensAtStartup(const StartupParameters& params, const AppState& state) {
  if (params.installer.empty() || !FileExists(params.installer)) return false;
  // The chosen name is tested only when set, since an empty one would test the program folder
  // itself.
  return FileExists(state.ProgramFolder + kDefaultUnpackerName) ||
         (!state.UnpackerFileName.empty() && FileExists(state.ProgramFolder + state.UnpackerFileName));
}

bool ReportMissingInstaller(const StartupParameters& params, MessagePort& messages, const LanguageTexts& texts) {
  if (params.installer.empty() || FileExists(params.installer)) return false;
  // A folder is named a folder; anything else that is no file, missing.
  const auto message = UnopenablePathMessage(params.installer, texts);
  messages.MsgDlg(message ? *message
                          : OkMessage(FillPattern(texts.Get(kFileDoesNotExist), {params.installer}), MsgKind::Error, texts));
  return true;
}

bool IsInsideWorkArea(const std::string& folder, const std::string& tempFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty() || tempFolder.empty()) return false;
  // absolute plus lexically_normal folds "." and ".." without touching the disk; a relative folder
  // is taken against the current folder.
  fs::path path = fs::absolute(fs::path(folder), ec).lexically_normal();
  if (ec) return false;
  // A normalized "/a/b/" ends in an empty filename, and its parent_path is "/a/b".
  if (!path.has_filename()) path = path.parent_path();  // drop the trailing separator
  const std::string name = path.filename().string();
  // A root, "." or ".." leaves no folder name of its own to delete, so it is refused.
  if (name.empty() || name == "." || name == "..") return false;
  // Only the parent is resolved. The last name is compared as given, so a link there is judged by
  // where it sits, not where it points.
  const fs::path parent = fs::weakly_canonical(path.parent_path(), ec);
  if (ec) return false;
  const fs::path area = fs::weakly_canonical(fs::path(WorkArea(tempFolder)), ec);
  if (ec) return false;
  // Prefix test, element by element. With area /t/a, a parent of /t/a or /t/a/x passes, so the
  // folder lies in the area. A parent of /t runs out first and fails.
  auto a = area.begin(), p = parent.begin();
  for (; a != area.end(); ++a, ++p)
    if (p == parent.end() || *a != *p) return false;
  return true;
}

void DeleteWorkFiles(AppState& state, const std::string& tempFolder) {
  // Failed removals are not reported, and the list is cleared either way.
  for (const std::string& file : state.TemporaryFiles) std::remove(file.c_str());
  state.TemporaryFiles.clear();
  if (IsInsideWorkArea(state.WorkFolder, tempFolder)) {
    std::remove((state.WorkFolder + "code.txt").c_str());
    std::remove((state.WorkFolder + "CompiledCode.bin").c_str());
    RemoveTree(state.WorkFolder);
  }
  // Runs even when the work folder was left alone.
  RemoveTavrixFolderWhenEmpty(tempFolder);
}

}  // namespace tavrix
