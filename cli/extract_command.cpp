// extract: the window's extraction job (modes, renames, dumps, report) without its dialog.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "app/extraction_code_dump.h"
#include "app/extraction_run.h"
#include "cli/commands.h"
#include "cli/password_source.h"
#include "core/ascii_text.h"
#include "extract/section_dump_writers.h"
#include "script/setup_components.h"

namespace tavrix::cli {

namespace {

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The rows whose path (with "/" between folders) matches one of the patterns.
std::vector<std::size_t> MatchingRows(const FileList& list, const std::vector<std::string>& patterns) {
  std::vector<std::size_t> rows;
  if (patterns.empty()) return rows;
  for (std::size_t row = 0; row < list.Count(); ++row) {
    std::string path = list.Path(row);
    std::replace(path.begin(), path.end(), '\\', '/');
    for (const std::string& pattern : patterns)
      if (fnmatch(pattern.c_str(), path.c_str(), 0) == 0) {
        rows.push_back(row);
        break;
      }
  }
  return rows;
}

// The rows the named components install, by their [Files] sources; false for a name the
// script does not know.
bool ComponentRows(const FileList& list, const ScriptLines& script, const std::vector<std::string>& names,
                   std::vector<std::size_t>& rows, std::string& unknown) {
  const SetupComponents all = ReadSetupComponents(script);
  std::vector<std::string> sources;
  for (const std::string& name : names) {
    auto it = std::find_if(all.components.begin(), all.components.end(),
                           [&](const SetupChoice& c) { return EqualsNoCase(c.name, name); });
    if (it == all.components.end()) {
      unknown = name;
      return false;
    }
    sources.insert(sources.end(), it->files.begin(), it->files.end());
  }
  for (std::size_t row = 0; row < list.Count(); ++row)
    if (std::any_of(sources.begin(), sources.end(), [&](const std::string& s) { return EqualsNoCase(s, list.Path(row)); }))
      rows.push_back(row);
  return true;
}

// The folders of the destination that this command makes: those still empty at its end
// (a refused, failed or stopped extraction) go again, deepest first. A folder that was
// there before is never touched.
class MadeFolders {
 public:
  explicit MadeFolders(std::filesystem::path folder) {
    folder = folder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    std::error_code error;
    while (!folder.empty() && !std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
      made_.push_back(folder);
      if (folder == folder.parent_path()) break;
      folder = folder.parent_path();
    }
  }
  ~MadeFolders() {
    std::error_code error;
    for (const std::filesystem::path& folder : made_) {
      if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)) ||
          !std::filesystem::is_empty(folder, error) || !std::filesystem::remove(folder, error))
        break;
    }
  }
  MadeFolders(const MadeFolders&) = delete;
  MadeFolders& operator=(const MadeFolders&) = delete;

 private:
  std::vector<std::filesystem::path> made_;  // deepest first
};

int Fail(CliSession& session, const std::string& text) {
  session.messages.Error(text);
  return kExitFailed;
}

}  // namespace

int ExtractCommand(CliSession& session, const CliArguments& a) {
  AppState& state = session.state;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(a.outputFolder, error);
  const MadeFolders made(folder);
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    return Fail(session, "cannot make the folder " + a.outputFolder);

  ExtractionJobRequest request;
  ExtractionJobInput& input = request.input;
  input.folder = (folder / "").string();
  input.installer = state.LoadedInstaller;
  input.workFolder = state.WorkFolder;
  input.unpacker = state.UnpackerFileName;
  input.noneText = NoneText(session.texts.Get("ExtractLbl8"));
  input.processEmbedded = a.embedded;
  input.ignoreCheckParameter = session.settings.IgnoreCheckParameter;
  input.declaredFiles = session.declaredFiles;
  ExtractOptions& options = input.options;
  options.mode = a.appOnly ? ExtractMode::App : ExtractMode::All;
  if (!a.files.empty() || !a.components.empty()) {
    if (a.appOnly) return Fail(session, "--app-only excludes --files and --component");
    options.mode = ExtractMode::Selected;
    request.selectedRows = MatchingRows(session.list, a.files);
    std::string unknown;
    if (!ComponentRows(session.list, state.Script.Lines, a.components, request.selectedRows, unknown))
      return Fail(session, "the installer has no component " + unknown);
    std::sort(request.selectedRows.begin(), request.selectedRows.end());
    request.selectedRows.erase(std::unique(request.selectedRows.begin(), request.selectedRows.end()),
                               request.selectedRows.end());
    if (request.selectedRows.empty()) return Fail(session, "no file matches the patterns or components given");
  }
  if (!a.language.empty()) {
    options.languageOptionChosen = true;
    options.language = a.language;
  }
  options.destNameRenaming = a.destNames;
  options.passwordEnabled = session.details.passwordRow.enabled;
  if (options.passwordEnabled) {
    const auto password = !a.passwordFile.empty() ? PasswordFromFile(a.passwordFile)
                                                  : PasswordFromTerminal("Password: ");
    if (!password)
      return Fail(session, a.passwordFile.empty() ? "the installer is encrypted: give --password-file FILE"
                                                  : "cannot read the password file " + a.passwordFile);
    options.password = *password;
  }

  request.dumpRegistry = Has(a.dumps, "registry");
  request.dumpIni = Has(a.dumps, "ini");
  request.dumpCode = Has(a.dumps, "code");
  request.codeSectionEnabled = session.details.codeSectionEnabled;
  request.endAction = 4;  // do nothing after the report

  RunnerEnvironment environment = OpenRunnerEnvironment(state, session.settings);
  request.codePage = environment.codePages.oem;
  DumpInputs dumpInputs;
  dumpInputs.appOnly = options.mode == ExtractMode::App;
  dumpInputs.constants.customMessages = &state.Script.CustomMessageStore;
  dumpInputs.constants.languageNames = state.Script.LanguageNames;
  if (options.languageOptionChosen) dumpInputs.constants.selectedLanguage = options.language;
  request.dumps = ScriptSectionDumps(
      state.Script, dumpInputs,
      DecompiledCodeDump(state, session.settings.custom, environment, session.texts,
                         {session.messages, session.log, session.progress, session.events}));

  NullExtractionWindow frame;
  ExtractionJobContext context{state,          session.texts, session.messages,       session.progress,
                               session.clock,  session.pump,  session.list,           frame,
                               std::move(environment),        session.log,            session.events};
  const ExtractionJobResult result = RunExtractionJob(request, context);
  session.progress.Finish();
  if (session.Stopped() || (result.ran && result.outcome == RunOutcome::Stopped)) return kExitStopped;
  if (!result.started || !result.ran || result.outcome != RunOutcome::Completed) return kExitFailed;
  return session.messages.ErrorShown() ? kExitFailed : kExitDone;
}

}  // namespace tavrix::cli
