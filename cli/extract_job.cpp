/*
 * Builds an ExtractionJobRequest from the session, the command's arguments and a JobPlan, runs the
 * extraction job, and turns its result into an exit code. RunRenamedCopies reuses RunExtractionFor
 * for a second run. That run extracts only the rows whose targets already exist, with the dumps
 * off, into a fresh staging folder inside the destination. It then renames each copy to a free
 * path beside its target and records it in written. The staging folder is removed whatever the
 * outcome.
 */
#include "cli/extract_job.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>

#include "app/extraction_code_dump.h"
#include "app/extraction_run.h"
#include "cli/commands.h"
#include "contents/contained_path.h"
#include "extract/section_dump_writers.h"

namespace tavrix::cli {

namespace {

// Exact, case-sensitive match of item in list; it reads the names given to --dumps.
bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

int RunExtractionFor(CliSession& session, const CliArguments& a, const JobPlan& plan) {
  AppState& state = session.state;
  ExtractionJobRequest request;
  ExtractionJobInput& input = request.input;
  // Appending an empty component gives the folder a trailing separator, so "/out" becomes "/out/".
  input.folder = (plan.folder / "").string();
  input.installer = state.LoadedInstaller;
  input.workFolder = state.WorkFolder;
  input.unpacker = state.UnpackerFileName;
  input.noneText = NoneText(session.texts.Get("ExtractLbl8"));
  input.processEmbedded = a.embedded;
  input.ignoreCheckParameter = session.settings.IgnoreCheckParameter;
  input.declaredFiles = session.declaredFiles;
  ExtractOptions& options = input.options;
  // A plan with rows overrides both the all and the app modes, and the job then takes only
  // request.selectedRows; ExtractCommand calls this only when rows is unset or non-empty, so an
  // empty selection never reaches the job.
  options.mode = a.appOnly ? ExtractMode::App : ExtractMode::All;
  if (plan.rows) {
    options.mode = ExtractMode::Selected;
    request.selectedRows = *plan.rows;
  }
  // An empty language leaves languageOptionChosen false, and the dump constants below then get no
  // selected language either.
  if (!a.language.empty()) {
    options.languageOptionChosen = true;
    options.language = a.language;
  }
  options.destNameRenaming = a.destNames;
  options.passwordEnabled = session.details.passwordRow.enabled;
  options.password = plan.password;

  // Each dump needs both plan.dumps and its name among --dumps; RunRenamedCopies clears plan.dumps
  // so the staging run writes no section dumps.
  request.dumpRegistry = plan.dumps && Has(a.dumps, "registry");
  request.dumpIni = plan.dumps && Has(a.dumps, "ini");
  request.dumpCode = plan.dumps && Has(a.dumps, "code");
  request.codeSectionEnabled = session.details.codeSectionEnabled;
  request.endAction = 4;  // do nothing after the report

  // The environment feeds the OEM code page and the code dump before it is moved into the context,
  // so these steps must come before the context is built.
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
  // The progress is finished before the result is judged, so it is closed on every return path.
  session.progress.Finish();
  // Stopping is checked first: a stop in the session, or a job that ran and reports Stopped, gives
  // kExitStopped even when other failures also hold. Otherwise anything short of a started, run
  // and Completed job fails, and a completed job still fails if an error message was shown.
  if (session.Stopped() || (result.ran && result.outcome == RunOutcome::Stopped)) return kExitStopped;
  if (!result.started || !result.ran || result.outcome != RunOutcome::Completed) return kExitFailed;
  return session.messages.ErrorShown() ? kExitFailed : kExitDone;
}

// plan is taken by value so its folder, rows and dumps can be changed for the second run without
// touching the caller's plan.
int RunRenamedCopies(CliSession& session, const CliArguments& a, const std::string& folder, JobPlan plan,
                     const std::vector<RowTarget>& met, std::vector<std::string>& written) {
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so pattern then holds
  // the real staging path.
  std::string pattern = (plan.folder / ".tavrix-collisions-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    session.messages.Error("cannot make a folder in " + plan.folder.string());
    return kExitFailed;
  }
  const std::filesystem::path staging = pattern;
  std::vector<std::size_t> rows;
  for (const RowTarget& target : met) rows.push_back(target.row);
  plan.folder = staging;
  plan.rows = rows;
  plan.dumps = false;
  int code = RunExtractionFor(session, a, plan);
  if (code == kExitDone) {
    for (const RowTarget& target : met) {
      // The copy is looked up by the row's installer path below the staging folder; an empty
      // result counts as a failure for that row.
      const auto from = ContainedPath((staging / "").string(), session.list.Path(target.row));
      const std::string to = FreeRenamedPath(target.path);
      // A missing copy, a link on the way to the target, or a failed rename marks only that row:
      // the loop goes on with the others and the run ends kExitFailed.
      if (!from || !NoLinkOnTheWay(folder, to) || std::rename(from->c_str(), to.c_str()) != 0) {
        session.messages.Error("cannot put the copy of " + session.list.Path(target.row) + " at " + to);
        code = kExitFailed;
        continue;
      }
      // Only copies actually moved go into written, so --no-times later touches just these.
      written.push_back(to);
      MessageRequest note;
      note.text = session.list.Path(target.row) + " was there already: written as " + to;
      note.kind = MsgKind::Information;
      session.messages.MsgDlg(note);
    }
  }
  // With an error_code remove_all does not throw; copies that could not be moved are removed with
  // the staging folder.
  std::error_code error;
  std::filesystem::remove_all(staging, error);
  return code;
}

}  // namespace tavrix::cli
