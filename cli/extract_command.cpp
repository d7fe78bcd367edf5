// extract: the window's extraction job (modes, renames, dumps, report) without its dialog.
#include <fcntl.h>
#include <fnmatch.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/extraction_code_dump.h"
#include "app/extraction_run.h"
#include "cli/commands.h"
#include "cli/password_source.h"
#include "contents/contained_path.h"
#include "contents/path_glob.h"
#include "core/ascii_text.h"
#include "core/whole_file.h"
#include "extract/collisions.h"
#include "extract/row_filter.h"
#include "extract/script_folders.h"
#include "script/dirs_section.h"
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

int Fail(CliSession& session, const std::string& text, int code = kExitFailed) {
  session.messages.Error(text);
  return code;
}

void Note(CliSession& session, const std::string& text) {
  MessageRequest request;
  request.text = text;
  request.kind = MsgKind::Information;
  session.messages.MsgDlg(request);
}

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> parts;
  std::stringstream in(names);
  for (std::string part; std::getline(in, part, ';');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// The options that pick files row by row from the list (and so need it).
bool TakesRows(const CliArguments& a) {
  return !a.files.empty() || !a.components.empty() || !a.includes.empty() || !a.excludes.empty() || a.languageOnly ||
         a.collisions != "overwrite" || a.noTimes || a.dryRun;
}

bool UsesNewFilters(const CliArguments& a) {
  return !a.includes.empty() || !a.excludes.empty() || a.languageOnly || a.collisions != "overwrite" || a.noTimes ||
         a.dryRun;
}

// The rows the options take, or a message saying why none.
bool ChooseRows(CliSession& session, const CliArguments& a, std::vector<std::size_t>& rows, std::string& why) {
  const FileList& list = session.list;
  if (!a.files.empty() || !a.components.empty()) {
    rows = MatchingRows(list, a.files);
    std::string unknown;
    if (!ComponentRows(list, session.state.Script.Lines, a.components, rows, unknown)) {
      why = "the installer has no component " + unknown;
      return false;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  } else {
    for (std::size_t row = 0; row < list.Count(); ++row) rows.push_back(row);
  }
  RowFilter filter{a.includes, a.excludes, std::nullopt, a.languageOnly};
  if (!a.language.empty()) filter.language = a.language;
  rows = FilterRows(list, session.state.Script.Lines, rows, filter);
  if (rows.empty()) why = "no file matches the patterns, components or language given";
  return !rows.empty();
}

// What one run of the window's job needs that the command decided: where, which rows
// (none: the whole installer as the options say), the password, the dumps.
struct JobPlan {
  std::filesystem::path folder;
  std::optional<std::vector<std::size_t>> rows;
  std::string password;
  bool dumps = true;
};

int RunJob(CliSession& session, const CliArguments& a, const JobPlan& plan) {
  AppState& state = session.state;
  ExtractionJobRequest request;
  ExtractionJobInput& input = request.input;
  input.folder = (plan.folder / "").string();
  input.installer = state.LoadedInstaller;
  input.workFolder = state.WorkFolder;
  input.unpacker = state.UnpackerFileName;
  input.noneText = NoneText(session.texts.Get("ExtractLbl8"));
  input.processEmbedded = a.embedded;
  input.ignoreCheckParameter = session.settings.IgnoreCheckParameter;
  input.declaredFiles = session.declaredFiles;
  ExtractOptions& options = input.options;
  options.mode = a.appOnly ? ExtractMode::App : ExtractMode::All;
  if (plan.rows) {
    options.mode = ExtractMode::Selected;
    request.selectedRows = *plan.rows;
  }
  if (!a.language.empty()) {
    options.languageOptionChosen = true;
    options.language = a.language;
  }
  options.destNameRenaming = a.destNames;
  options.passwordEnabled = session.details.passwordRow.enabled;
  options.password = plan.password;

  request.dumpRegistry = plan.dumps && Has(a.dumps, "registry");
  request.dumpIni = plan.dumps && Has(a.dumps, "ini");
  request.dumpCode = plan.dumps && Has(a.dumps, "code");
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

// --collisions rename: the rows whose place is taken are written into a folder of their
// own inside the destination, then each is moved beside the file it met as NAME$N.EXT.
int RunRenamedCopies(CliSession& session, const CliArguments& a, JobPlan plan, const std::vector<RowTarget>& met,
                     std::vector<std::string>& written) {
  std::string pattern = (plan.folder / ".tavrix-collisions-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return Fail(session, "cannot make a folder in " + plan.folder.string());
  const std::filesystem::path staging = pattern;
  std::vector<std::size_t> rows;
  for (const RowTarget& target : met) rows.push_back(target.row);
  plan.folder = staging;
  plan.rows = rows;
  plan.dumps = false;
  int code = RunJob(session, a, plan);
  const std::string folder = staging.parent_path().string() + "/";
  if (code == kExitDone) {
    for (const RowTarget& target : met) {
      const auto from = ContainedPath((staging / "").string(), session.list.Path(target.row));
      const std::string to = FreeRenamedPath(target.path);
      if (!from || !NoLinkOnTheWay(folder, to) || std::rename(from->c_str(), to.c_str()) != 0) {
        code = Fail(session, "cannot put the copy of " + session.list.Path(target.row) + " at " + to);
        continue;
      }
      written.push_back(to);
      if (session.messages.GetVerbosity() == Verbosity::Normal)
        Note(session, session.list.Path(target.row) + " was there already: written as " + to);
    }
  }
  std::error_code error;
  std::filesystem::remove_all(staging, error);
  return code;
}

// --no-times: the files written take the time of their writing.
void TimesOfWriting(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

// The [Dirs] folders an extraction makes: all of them, or those the patterns take; none
// when the files are picked by name, component or language alone.
std::vector<std::string> ScriptFolders(const ScriptLines& script, const CliArguments& a) {
  std::vector<std::string> folders;
  if (!a.files.empty() || !a.components.empty() || a.languageOnly || a.appOnly) return folders;
  for (const std::string& name : DirsSectionFolders(script)) {
    auto matches = [&](const std::string& pattern) { return PathGlobMatches(pattern, name); };
    if (!a.includes.empty() && std::none_of(a.includes.begin(), a.includes.end(), matches)) continue;
    if (std::any_of(a.excludes.begin(), a.excludes.end(), matches)) continue;
    folders.push_back(name);
  }
  return folders;
}

// The script an extraction of every file as stored wrote at the top of the folder, when
// the open did not read it.
ScriptLines WrittenScript(const std::string& folder) {
  const auto path = ContainedRegularFile(folder, "install_script.iss");
  const auto text = path ? ReadWholeFile(*path) : std::nullopt;
  return text ? SplitLines(*text) : ScriptLines{};
}

// False when a folder was refused (said on stderr).
bool MakeFolders(CliSession& session, const std::string& folder, const std::vector<std::string>& names) {
  const FoldersMade folders = MakeScriptFolders(folder, names);
  for (const std::string& name : folders.refused)
    session.messages.Error("the [Dirs] folder " + name + " is not made: it would leave the folder or meet a link");
  return folders.refused.empty();
}

}  // namespace

int ExtractCommand(CliSession& session, const CliArguments& given) {
  AppState& state = session.state;
  CliArguments a = given;
  if (!a.language.empty()) {
    // The language as the script spells it: its [Files] entries name it so.
    const std::vector<std::string> languages = SplitNames(state.Script.LanguageNames);
    const auto known = std::find_if(languages.begin(), languages.end(),
                                    [&](const std::string& l) { return EqualsNoCase(l, a.language); });
    if (known == languages.end()) {
      std::string names;
      for (const std::string& l : languages) names += (names.empty() ? "" : ", ") + l;
      return Fail(session, "the installer has no language " + a.language + "; its languages: " +
                               (names.empty() ? "none" : names), kExitUsage);
    }
    a.language = *known;
  }
  const bool byRows = TakesRows(a);
  if (a.appOnly && byRows) {
    return Fail(session, UsesNewFilters(a) ? "--app-only excludes --files, --component, --include, --exclude, "
                                             "--language-only, --collisions, --no-times and --dry-run"
                                           : "--app-only excludes --files and --component");
  }
  if (a.destNames && UsesNewFilters(a))
    return Fail(session, "--dest-names excludes --include, --exclude, --language-only, --collisions, --no-times "
                         "and --dry-run", kExitUsage);

  std::error_code error;
  JobPlan plan;
  plan.folder = std::filesystem::absolute(a.outputFolder, error);
  std::vector<std::size_t> rows;
  if (byRows) {
    std::string why;
    if (!ChooseRows(session, a, rows, why)) return Fail(session, why);
  }
  const std::string folder = (plan.folder / "").string();
  std::vector<RowTarget> targets = RowTargets(folder, session.list, rows);
  if (a.dryRun) {
    for (const RowTarget& target : targets) std::printf("%s\n", target.path.substr(folder.size()).c_str());
    for (const std::string& name : ScriptFolders(state.Script.Lines, a))
      if (const auto path = ContainedPath(folder, name)) std::printf("%s/\n", path->substr(folder.size()).c_str());
    return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
  }

  const MadeFolders made(plan.folder);
  std::filesystem::create_directories(plan.folder, error);
  if (error || !std::filesystem::is_directory(plan.folder))
    return Fail(session, "cannot make the folder " + a.outputFolder);

  std::vector<RowTarget> met;
  if (byRows) {
    met = ExistingTargets(targets);
    if (!met.empty() && a.collisions == "error")
      return Fail(session, met.front().path + " is there already (--collisions error); nothing was written");
    if (!met.empty() && a.collisions != "overwrite") {
      std::vector<std::size_t> free;
      std::vector<RowTarget> freeTargets;
      for (const RowTarget& target : targets) {
        const bool taken = std::any_of(met.begin(), met.end(), [&](const RowTarget& m) { return m.row == target.row; });
        if (taken) continue;
        free.push_back(target.row);
        freeTargets.push_back(target);
      }
      rows = std::move(free);
      targets = std::move(freeTargets);
      if (a.collisions == "skip") {
        if (session.messages.GetVerbosity() == Verbosity::Normal)
          for (const RowTarget& target : met) Note(session, "skipped, there already: " + target.path);
        met.clear();
      }
    }
    plan.rows = rows;
  }

  if (session.details.passwordRow.enabled) {
    const auto password = !a.passwordFile.empty() ? PasswordFromFile(a.passwordFile)
                                                  : PasswordFromTerminal("Password: ");
    if (!password)
      return Fail(session, a.passwordFile.empty() ? "the installer is encrypted: give --password-file FILE"
                                                  : "cannot read the password file " + a.passwordFile);
    plan.password = *password;
  }

  int code = kExitDone;
  if (!plan.rows || !plan.rows->empty()) code = RunJob(session, a, plan);
  std::vector<std::string> written;
  for (const RowTarget& target : targets) written.push_back(target.path);
  if (code == kExitDone && !met.empty()) code = RunRenamedCopies(session, a, plan, met, written);
  if (a.noTimes && code != kExitStopped) TimesOfWriting(written);
  if (code != kExitStopped) {
    const ScriptLines script = state.Script.Lines.empty() ? WrittenScript(folder) : state.Script.Lines;
    if (!MakeFolders(session, folder, ScriptFolders(script, a)) && code == kExitDone) code = kExitFailed;
  }
  return code;
}

}  // namespace tavrix::cli
