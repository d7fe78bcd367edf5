/*
 * Drives opening an installer. The gate decides whether the path is taken; then RunPipeline
 * fetches the script, reads the languages, details and [Files] choices, records the recent file
 * and title, lists the files and runs the encrypted-file detection. BusyFlag is held through the
 * gate and the pipeline, and drops are refused meanwhile. Timer3 starts when the fetch begins and
 * runs on into the listing, which stops it; every fetch failure after that start stops it through
 * FetchFailed. listing_, details_ and fetchStart_ keep the last open's results for ListAgain and
 * the window.
 */
#include "app/open_pipeline.h"

#include <filesystem>
#include <system_error>

#include "app/busy_guard.h"
#include "app/detection_commands.h"
#include "app/details_step.h"
#include "app/files_section_step.h"
#include "app/open_gate.h"
#include "app/script_steps.h"
#include "contents/installer_identification.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

void ShowError(MessagePort& messages, const LanguageTexts& texts, std::string text) {
  messages.MsgDlg(OkMessage(std::move(text), MsgKind::Error, texts));
}

// Msg18, and the likely cause when the work folder's disk is full.
std::string MissingScriptMessage(const std::string& workFolder, const LanguageTexts& texts) {
  const std::optional<std::uint64_t> free = platform::FreeSpace(workFolder);
  // A disk with no free bytes explains a script that was never written, so that cause is added
  // with the folder.
  if (free && *free == 0) return texts.Get(kScriptFileMissing) + "\n\nNo space left on device: " + workFolder;
  return texts.Get(kScriptFileMissing);
}

}  // namespace

// unpackerFileName and stopFlag point into state, so the runner sees later changes and Stop; state
// must outlive the environment.
RunnerEnvironment OpenRunnerEnvironment(const AppState& state, const MainSettings& settings) {
  RunnerEnvironment environment;
  environment.programFolder = state.ProgramFolder;
  environment.unpackerFileName = &state.UnpackerFileName;
  environment.launcher = settings.custom.WineLauncher;
  environment.codePages = platform::SystemCodePages();
  environment.stopFlag = &state.StopFlag;
  const std::int64_t bufferSize = settings.InnoDTCRBufferSize;
  // The buffer size is captured by value, so later setting changes do not reach this environment.
  environment.isInstaller = [bufferSize](const std::string& path) { return IsInnoSetupInstaller(path, bufferSize); };
  return environment;
}

OpenPipeline::OpenPipeline(OpenContext context) : c_(context) {}

bool OpenPipeline::OpenInstaller(const std::string& path, OpenEntry entry, bool force) {
  if (c_.state.BusyFlag) {
    // Another job holds the window (an extraction confirmed but not yet started, too):
    // the user is told, the installer is not opened.
    if (entry != OpenEntry::StartUp) ShowInformation(c_.messages, c_.texts, kPleaseWait);
    return false;
  }
  GateAnswer answer;
  bool opened = false;
  {
    // The guard's scope ends before OpenForced below, which refuses while BusyFlag is set.
    BusyGuard busy(c_.state.BusyFlag);
    c_.window.AcceptDrops(false);
    answer = Gate(path, entry, force);
    // The pipeline runs only on Open; a refusal leaves the previous installer loaded.
    opened = answer == GateAnswer::Open && RunPipeline(path, entry, force);
    c_.window.AcceptDrops(true);
  }
  // Ignore opens as a command of its own, once this one has let go of BusyFlag.
  if (answer == GateAnswer::OpenForced) return OpenForced(path);
  if (answer == GateAnswer::CloseProgram) c_.window.CloseProgram();
  return opened;
}

GateAnswer OpenPipeline::Gate(const std::string& path, OpenEntry entry, bool force) {
  // Neither is "not an installer": the user is told what the path is.
  if (const auto unopenable = UnopenablePathMessage(path, c_.texts)) {
    c_.messages.MsgDlg(*unopenable);
    return GateAnswer::Refuse;
  }
  // Mode 2 or a forced open skips identification; otherwise the file is checked with the
  // configured buffer size.
  const int mode = GateMode(c_.settings.custom.ForceISLoad);
  if (mode == 2 || force || IsInnoSetupInstaller(path, c_.settings.InnoDTCRBufferSize)) return GateAnswer::Open;
  return ReadGateAnswer(c_.messages.MsgDlg(NotInstallerWarning(entry, mode, c_.texts)));
}

bool OpenPipeline::RunPipeline(const std::string& path, OpenEntry entry, bool force) {
  ScriptState& script = c_.state.Script;
  // When the fetch fails, LoadedInstaller keeps the previous path.
  if (!FetchScript(path, force)) return false;
  c_.state.LoadedInstaller = path;
  const RunCommand run = [this](const std::string& command) { return c_.runner.RunUnpacker(command, false); };
  ReadLanguagesAndCustomMessages(c_, run);
  c_.window.ApplyExtractChoices(PrepareFilesSection(script, c_.settings, c_.texts));

  ReadSetupDetails(path, c_.state.UnpackerFileName, script.Lines, run, c_.texts, details_);
  c_.window.ApplyDetails(details_);
  // A Stop during the language or details steps ends the open as a stopped one: the list is
  // enabled again, the new installer stays loaded, and true is returned.
  if (StoppedBetweenSteps()) return true;

  // An open from the recent menu leaves that list as it is; other entries add the path and rebuild
  // the menu.
  if (entry != OpenEntry::RecentFile) {
    c_.recent.Add(path, false);
    c_.recent.AddHousekeeping();
    c_.window.RecentFilesChanged(c_.recent);
  }
  c_.window.SetWindowTitle(ComposeWindowTitle(c_.state, c_.settings.MainWindowTitle));
  UpdateFolderNameSuggestions(script, c_.settings.LoadDirNames);
  c_.window.ApplyScriptMenus(UpdateScriptMenus(script.Lines));

  // fetchStart_ hands over Timer3's start, so the elapsed time covers both the fetch and the
  // listing.
  listing_ = ListInstallerFiles(path, c_, run, fetchStart_);
  c_.window.ApplyListing(listing_);

  // A stopped listing skips the encrypted-file detection.
  if (!c_.state.StopFlag) {
    EntryContext entries{c_, c_.runner.Log(), {details_.passwordRow.enabled, {}}, details_.hasEncryptedFiles};
    DetectEncryptedAfterOpen(entries, details_);
  }
  return true;
}

bool OpenPipeline::StoppedBetweenSteps() {
  if (!c_.state.StopFlag) return false;
  c_.window.EnableList(true);
  // true: the activity panel reads as stopped, not as done.
  FetchFailed(true);
  return true;
}

bool OpenPipeline::FetchScript(const std::string& path, bool force) {
  AppState& state = c_.state;
  const LanguageTexts& texts = c_.texts;
  const std::string scriptFile = state.WorkFolder + kScriptFileName;
  std::error_code error;
  // An old script that cannot be removed could pass for the new one, so the open ends here.
  if (std::filesystem::exists(scriptFile, error) && !std::filesystem::remove(scriptFile, error)) {
    ShowError(c_.messages, texts, texts.Get(kCannotDeleteOldScript));
    return false;
  }
  // ScriptCommand yields nothing when a path cannot be quoted for the command line.
  const auto command = ScriptCommand(state.UnpackerFileName, path, state.WorkFolder);
  if (!command) {
    // Name the path that holds the quote: the installer's, or the work folder's.
    ShowError(c_.messages, texts, UnquotablePathMessage(QuotablePath(path) ? state.WorkFolder : path));
    return false;
  }

  // Kept so that the listing continues the same elapsed time.
  fetchStart_ = c_.clock.NowMilliseconds();
  c_.window.StartElapsedTimer(*fetchStart_);
  c_.window.DeselectAll();
  c_.window.EnableLog();
  c_.progress.SetStatusText(StatusPanel::Activity, texts.Get("MainSbt5") + " " + texts.Get("MainSbt13"));

  // The installer path goes to the runner, for its failure wording, only when the gate did not
  // identify the file: a forced open or mode 2.
  const bool diagnose = force || GateMode(c_.settings.custom.ForceISLoad) == 2;
  const RunResult fetched = c_.runner.RunUnpacker(*command, false, diagnose ? path : std::string());
  // Empty output counts as a failure too; the status says stopped only when the run was stopped.
  if (!fetched.Completed() || fetched.output.empty()) {
    FetchFailed(fetched.Stopped());
    return false;
  }
  // The unpacker can complete without writing the script, for example on a full disk.
  if (!std::filesystem::exists(scriptFile, error)) {
    FetchFailed();
    ShowError(c_.messages, texts, MissingScriptMessage(state.WorkFolder, texts));
    return false;
  }

  // From here the new installer replaces the old one's state: the bundled flag, the search box and
  // the list tag are reset, and the list stays disabled until the listing.
  c_.state.BundledFound = false;
  c_.window.ResetForNewInstaller();
  c_.window.EnableList(false);
  LoadScriptContext load;
  load.convertCMSection = c_.settings.custom.ConvertCMSection;
  load.messages = &c_.messages;
  load.texts = &texts;
  load.rebuildJumpMenu = [this](const ScriptLines& lines) { c_.window.RebuildJumpMenu(lines); };
  if (!LoadScript(state.WorkFolder, state.Script, load)) {
    // A script that was written but cannot be read must not pass for the new installer's:
    // the previous installer stays loaded, with its list usable again.
    FetchFailed();
    c_.window.EnableList(true);
    ShowError(c_.messages, texts, texts.Get(kScriptFileMissing));
    return false;
  }
  return true;  // Timer3 keeps running; the listing stops it
}

// Stops Timer3 and clears its panel; the activity panel gets MainSbt23 when stopped, otherwise
// MainSbt6.
void OpenPipeline::FetchFailed(bool stopped) {
  c_.progress.StopElapsedTimer();
  c_.progress.SetStatusText(StatusPanel::Activity,
                            c_.texts.Get("MainSbt5") + " " + c_.texts.Get(stopped ? "MainSbt23" : "MainSbt6"));
  c_.progress.SetStatusText(StatusPanel::Elapsed, "");
}

}  // namespace tavrix
