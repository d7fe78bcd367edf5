/*
 * Builds the state the window's open would use, but with terminal ports, and runs the open steps
 * against it. The constructor finds the program folder and starts a 50 ms event that turns Ctrl+C
 * into state.StopFlag. Prepare must succeed before any Open call, because it makes the runner and
 * the pipeline those calls use. Open goes through the whole pipeline. OpenForListing and
 * OpenForPlainExtraction run only the steps their command needs, and fall back to Open for a file
 * that is not an installer. The destructor frees the pipeline, then the runner and the watch, and
 * then deletes the work files.
 */
#include "cli/cli_session.h"

#include <ctime>
#include <limits>

#include "app/details_step.h"
#include "app/detection_commands.h"
#include "app/install_layout.h"
#include "app/startup.h"
#include "app/unpacker_choice.h"
#include "contents/installer_identification.h"
#include "core/decimal_number.h"
#include "core/file_exists.h"
#include "platform/folders.h"
#include "settings/languages_file.h"
#include "settings/settings_file.h"

namespace tavrix::cli {

// tempFolder_ is set in the initializer list, so it is already filled when Prepare and the
// destructor use it.
CliSession::CliSession() : tempFolder_(platform::TempFolder()) {
  state.ProgramFolder = HelperFolder(platform::ExecutableFolder(), kDefaultUnpackerName, FileExists);
  // The stop flag follows Ctrl+C whichever loop turns: the runner's, the listing's fill.
  stopWatch_ = events.Every(50, [this] { PollStop(); });
}

CliSession::~CliSession() {
  // The pipeline is released before the runner because it was built from a Context holding
  // *runner.
  pipeline.reset();
  runner.reset();
  stopWatch_.reset();
  // Work files are deleted only when Prepare got as far as naming a work folder.
  if (!state.WorkFolder.empty()) DeleteWorkFiles(state, tempFolder_);
}

// A non-empty uiLanguage wins over the stored setting. If the section name or Languages.ini cannot
// be found, the texts are left as they were, with no failure.
bool CliSession::Prepare(const std::string& uiLanguage) {
  // The settings are only read: a terminal run changes nothing the window keeps.
  const std::string stored = SettingsFile(DefaultSettingsFilePath("tavrix")).ReadSetting("Options", "CurrentLanguage", "");
  const std::string section = LanguageSectionName(uiLanguage.empty() ? stored : uiLanguage);
  const std::string languagesPath = FindLanguagesFile(LanguageFolders());
  if (!section.empty() && !languagesPath.empty()) ApplyLanguage(texts, languagesPath, section);
  // The current local time is handed to PrepareWorkFolder. localtime_r fills the local copy
  // without using the shared buffer that std::localtime uses.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (!PrepareWorkFolder(state, tempFolder_, local, messages, texts)) return false;
  if (!PrepareUnpacker(state, settings.custom.InnoUnpCustomName, messages, texts)) return false;
  // The runner can only be built after PrepareUnpacker has succeeded. The pipeline comes after it
  // because Context dereferences runner.
  runner = std::make_unique<UnpackerRunner>(OpenRunnerEnvironment(state, settings), texts,
                                            RunnerPorts{messages, log, progress, events});
  pipeline = std::make_unique<OpenPipeline>(Context());
  return true;
}

OpenContext CliSession::Context() {
  return OpenContext{state, texts, settings, *runner, messages, progress, pump, clock, events, list, icons, recent, window};
}

// The details are copied even when the open fails. The final PollStop catches a Ctrl+C that came
// after the last 50 ms tick. Success also needs the listing step not to have stopped.
bool CliSession::Open(const std::string& installer, bool embedded) {
  settings.ProcessEmbeddedFiles = embedded;
  const bool opened = pipeline->OpenInstaller(installer, OpenEntry::StartUp);
  details = pipeline->Details();
  PollStop();
  return opened && !state.StopFlag && !pipeline->LastListing().stopped;
}

bool CliSession::OpenForListing(const std::string& installer, bool embedded) {
  // A file this check rejects goes through the full Open, so the pipeline's own messages explain
  // it.
  if (!IsInnoSetupInstaller(installer, settings.InnoDTCRBufferSize)) return Open(installer, embedded);
  settings.ProcessEmbeddedFiles = embedded;
  state.LoadedInstaller = installer;
  OpenContext context = Context();
  const RunCommand run = Runner();
  const ListingResult listing = ListInstallerFiles(installer, context, run);
  PollStop();
  if (!listing.listed || listing.stopped || state.StopFlag) return false;
  ReadSetupDetails(installer, state.UnpackerFileName, state.Script.Lines, run, texts, details);
  // Detecting encrypted files runs only when the details found encryption and no stop has come. It
  // costs nothing for installers without it.
  if (details.hasEncryptedFiles && !state.StopFlag) {
    EntryContext entries{context, runner->Log(), {details.passwordRow.enabled, {}}, true};
    DetectEncryptedFiles(entries, false);
  }
  PollStop();
  return !state.StopFlag;
}

bool CliSession::OpenForPlainExtraction(const std::string& installer) {
  if (!IsInnoSetupInstaller(installer, settings.InnoDTCRBufferSize)) return Open(installer, false);
  state.LoadedInstaller = installer;
  std::string output;
  const RunCommand run = [&](const std::string& command) {
    RunResult result = runner->RunUnpacker(command, false);
    output = result.output;
    return result;
  };
  ReadSetupDetails(installer, state.UnpackerFileName, state.Script.Lines, run, texts, details);
  const auto files = ParseDecimal(ParseSetupDetails(output, state.Script.Lines).files,
                                  std::numeric_limits<std::int64_t>::max());
  // declaredFiles stays as it was if the count is missing or unreadable. Any parsed count is at
  // most the int64 maximum, so the cast cannot overflow.
  if (files) declaredFiles = static_cast<std::int64_t>(*files);
  PollStop();
  return !state.StopFlag;
}

RunCommand CliSession::Runner() {
  return [this](const std::string& command) { return runner->RunUnpacker(command, false); };
}

// This only sets the flag and never clears it. Once Ctrl+C is seen, every later check reports a
// stop.
void CliSession::PollStop() {
  if (StopSignal::Raised()) state.StopFlag = true;
}

}  // namespace tavrix::cli
