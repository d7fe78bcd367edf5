// extract: the files the options take, what meets a file already there, the files' times,
// a dry run and the [Dirs] folders, around the window's extraction job (extract_job).
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include "cli/commands.h"
#include "cli/extract_job.h"
#include "cli/password_source.h"
#include "contents/contained_path.h"
#include "contents/path_glob.h"
#include "core/ascii_text.h"
#include "core/whole_file.h"
#include "extract/collisions.h"
#include "extract/row_filter.h"
#include "extract/script_folders.h"
#include "script/dirs_section.h"
#include "script/setup_components.h"

namespace tavrix::cli {

namespace {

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

// --no-times: the files written take the time of their writing; a path through a link
// (which the unpacker wrote nothing through) is left alone.
void TimesOfWriting(const std::string& folder, const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (NoLinkOnTheWay(folder, path)) utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

// The [Dirs] folders an extraction makes: all of them, or those the patterns take; none
// when the files are picked by name, component or language alone. --app-only writes the
// files of {app} without that folder, and so the folders below {app}.
std::vector<std::string> ScriptFolders(const ScriptLines& script, const CliArguments& a) {
  std::vector<std::string> folders;
  if (!a.files.empty() || !a.components.empty() || a.languageOnly) return folders;
  for (std::string name : DirsSectionFolders(script)) {
    if (a.appOnly) {
      constexpr std::string_view kApp = "{app}\\";
      if (name.size() <= kApp.size() || !EqualsNoCase(std::string_view(name).substr(0, kApp.size()), kApp)) continue;
      name.erase(0, kApp.size());
    }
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
    session.messages.Error("the [Dirs] folder " + PrintableLine(name) +
                           " is not made: it would leave the folder or meet a link");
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
    // Each path as it would be written, below the folder as the command line names it.
    const auto shown = [&](const std::string& path) {
      return (std::filesystem::path(a.outputFolder) / path.substr(folder.size())).lexically_normal().string();
    };
    for (const RowTarget& target : targets) std::printf("%s\n", shown(target.path).c_str());
    for (const std::string& name : ScriptFolders(state.Script.Lines, a))
      if (const auto path = ContainedPath(folder, name)) std::printf("%s/\n", shown(*path).c_str());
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
      std::set<std::size_t> taken;
      for (const RowTarget& target : met) taken.insert(target.row);
      rows.erase(std::remove_if(rows.begin(), rows.end(), [&](std::size_t row) { return taken.count(row) != 0; }),
                 rows.end());
      targets.erase(std::remove_if(targets.begin(), targets.end(),
                                   [&](const RowTarget& target) { return taken.count(target.row) != 0; }),
                    targets.end());
      if (a.collisions == "skip") {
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
  if (!plan.rows || !plan.rows->empty()) code = RunExtractionFor(session, a, plan);
  std::vector<std::string> written;
  for (const RowTarget& target : targets) written.push_back(target.path);
  if (code == kExitDone && !met.empty()) code = RunRenamedCopies(session, a, folder, plan, met, written);
  if (a.noTimes && code != kExitStopped) TimesOfWriting(folder, written);
  // Without the open's script, only the one this run wrote is read: never one left there before.
  const bool scriptRead = !state.Script.Lines.empty();
  if (code != kExitStopped && (scriptRead || code == kExitDone)) {
    const ScriptLines script = scriptRead ? state.Script.Lines : WrittenScript(folder);
    if (!MakeFolders(session, folder, ScriptFolders(script, a)) && code == kExitDone) code = kExitFailed;
  }
  return code;
}

}  // namespace tavrix::cli
