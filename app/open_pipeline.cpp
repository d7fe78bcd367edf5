#include "app/open_pipeline.h"

#include <filesystem>
#include <system_error>

#include "app/open_gate.h"
#include "contents/installer_identification.h"
#include "core/ascii_text.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

constexpr int kActivityPanel = 4;
constexpr int kElapsedPanel = 5;

bool IsVerdictOrEmpty(const std::string& output) {
  const std::string_view trimmed = TrimControl(output);
  return trimmed.empty() || trimmed == kVerdictError || trimmed == kVerdictBreak;
}

void ShowError(MessagePort& messages, const LanguageTexts& texts, std::string text) {
  messages.MsgDlg(OkMessage(std::move(text), MsgKind::Error, texts));
}

// Steps of the pipeline that belong to parts of the program not built yet. They keep
// their place in the order so that filling them in changes nothing around them.

// Not built yet: the installer's languages and custom messages; their result becomes
// the script state's language names.
void ReadLanguagesAndCustomMessages(ScriptState&) {}
// Not built yet: the Extract dialog's choices prepared from the [Files] section.
void PrepareFilesSection(const ScriptState&) {}
// Not built yet: the window title composed from the script's setup values.
void ComposeWindowTitle(const ScriptState&, OpenWindowPort&) {}
// Not built yet: folder-name suggestions taken from the script.
void LoadFolderNameSuggestions(const ScriptState&) {}
// Not built yet: clears the flag that bundled installers were found.
void ForgetBundledInstallers() {}
// Not built yet: detection of encrypted files (acts only when AutodetectEncFiles is on
// and the details found encryption).
void DetectEncryptedFiles(bool /*autodetect*/, const DetailsWindowState&) {}

}  // namespace

RunnerOptions OpenRunnerOptions(const MainSettings& settings) {
  RunnerOptions options;
  options.launcher = settings.custom.WineLauncher;
  const std::int64_t bufferSize = settings.InnoDTCRBufferSize;
  options.isInstaller = [bufferSize](const std::string& path) {
    return IsInnoSetupInstaller(path, bufferSize);
  };
  return options;
}

OpenPipeline::OpenPipeline(OpenContext context) : c_(context) {}

bool OpenPipeline::OpenInstaller(const std::string& path, OpenEntry entry, bool force) {
  if (c_.state.BusyFlag) return false;
  c_.state.BusyFlag = true;
  c_.window.AcceptDrops(false);
  const GateAnswer answer = Gate(path, entry, force);
  const bool opened = answer == GateAnswer::Open && RunPipeline(path, entry, force);
  c_.window.AcceptDrops(true);
  c_.state.BusyFlag = false;
  // Ignore opens as a command of its own, once this one has let go of BusyFlag.
  if (answer == GateAnswer::OpenForced) return OpenForced(path);
  if (answer == GateAnswer::CloseProgram) c_.window.CloseProgram();
  return opened;
}

GateAnswer OpenPipeline::Gate(const std::string& path, OpenEntry entry, bool force) {
  const int mode = GateMode(c_.settings.custom.ForceISLoad);
  if (mode == 2 || force || IsInnoSetupInstaller(path, c_.settings.InnoDTCRBufferSize)) return GateAnswer::Open;
  return ReadGateAnswer(c_.messages.MsgDlg(NotInstallerWarning(entry, mode, c_.texts)));
}

bool OpenPipeline::RunPipeline(const std::string& path, OpenEntry entry, bool force) {
  ScriptState& script = c_.state.Script;
  if (!FetchScript(path, force)) return false;
  c_.state.LoadedInstaller = path;
  ReadLanguagesAndCustomMessages(script);
  PrepareFilesSection(script);

  const UnpackerRun run = [this](const std::string& command) {
    return c_.runner.RunUnpacker(command, false);
  };
  ReadSetupDetails(path, c_.state.UnpackerFileName, script.Lines, run, c_.texts, details_);
  c_.window.ApplyDetails(details_);

  if (entry != OpenEntry::RecentFile) {
    c_.recent.Add(path, false);
    c_.recent.AddHousekeeping();
    c_.window.RecentFilesChanged(c_.recent);
  }
  ComposeWindowTitle(script, c_.window);
  if (c_.settings.LoadDirNames) LoadFolderNameSuggestions(script);
  c_.window.ApplyScriptMenus(UpdateScriptMenus(script.Lines));

  OpenWindowPort& window = c_.window;
  ListingContext listing{c_.state, c_.texts, c_.messages, c_.progress, c_.pump, c_.clock,
                         c_.list,  c_.icons, run,        {},         false,     fetchStart_};
  listing.hooks.clearTextViews = [&window] { window.ClearTextViews(); };
  listing.hooks.enableList = [&window](bool enabled) { window.EnableList(enabled); };
  listing.hooks.focusList = [&window] { window.FocusList(); };
  listing.hooks.showProgressStrip = [&window](bool shown) { window.ShowProgressStrip(shown); };
  listing.hooks.taskbarState = [&window](int state) { window.SetTaskbarState(state); };
  listing.processEmbeddedFiles = c_.settings.ProcessEmbeddedFiles;
  listing_ = ListInstallerFiles(path, listing);
  // The listing lets go of BusyFlag at its end; the open holds it until it is done.
  c_.state.BusyFlag = true;
  window.ApplyListing(listing_);

  if (!c_.state.StopFlag) DetectEncryptedFiles(c_.settings.AutodetectEncFiles, details_);
  return true;
}

bool OpenPipeline::FetchScript(const std::string& path, bool force) {
  AppState& state = c_.state;
  const LanguageTexts& texts = c_.texts;
  const std::string scriptFile = state.WorkFolder + kScriptFileName;
  std::error_code error;
  if (std::filesystem::exists(scriptFile, error) && !std::filesystem::remove(scriptFile, error)) {
    ShowError(c_.messages, texts, texts.Get("Msg4"));
    return false;
  }
  const auto command = ScriptCommand(state.UnpackerFileName, path, state.WorkFolder);
  if (!command) {
    ShowError(c_.messages, texts, UnquotablePathMessage(path));
    return false;
  }

  fetchStart_ = c_.clock.NowMilliseconds();
  c_.window.StartElapsedTimer(*fetchStart_);
  c_.window.DeselectAll();
  c_.window.EnableLog();
  c_.progress.SetStatusText(kActivityPanel, texts.Get("MainSbt5") + " " + texts.Get("MainSbt13"));

  const bool diagnose = force || GateMode(c_.settings.custom.ForceISLoad) == 2;
  const std::string output = c_.runner.RunUnpacker(*command, false, diagnose ? path : std::string());
  if (IsVerdictOrEmpty(output)) {
    FetchFailed();
    return false;
  }
  if (!std::filesystem::exists(scriptFile, error)) {
    FetchFailed();
    ShowError(c_.messages, texts, texts.Get("Msg18"));
    return false;
  }

  ForgetBundledInstallers();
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
    ShowError(c_.messages, texts, texts.Get("Msg18"));
    return false;
  }
  return true;  // Timer3 keeps running; the listing stops it
}

void OpenPipeline::FetchFailed() {
  c_.progress.StopElapsedTimer();
  c_.progress.SetStatusText(kActivityPanel, c_.texts.Get("MainSbt5") + " " + c_.texts.Get("MainSbt6"));
  c_.progress.SetStatusText(kElapsedPanel, "");
}

}  // namespace tavrix
