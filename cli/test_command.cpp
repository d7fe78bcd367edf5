// test: the unpacker checks every file's checksum and writes nothing; the damaged files are
// named on stderr.
#include <cstdio>

#include "cli/commands.h"
#include "cli/password_source.h"
#include "contents/test_report.h"
#include "unpacker/command_lines.h"

namespace tavrix::cli {

// Gets the password if one is needed and builds the unpacker's test command line. It then runs the
// test quietly and turns the parsed report into the exit code.
int TestCommand(CliSession& session, const CliArguments& a) {
  AppState& state = session.state;
  std::string password;
  if (session.details.passwordRow.enabled) {
    // --password-file wins; otherwise the terminal is asked, and with no terminal the command
    // fails.
    const auto given = !a.passwordFile.empty() ? PasswordFromFile(a.passwordFile) : PasswordFromTerminal("Password: ");
    if (!given) {
      session.messages.Error(a.passwordFile.empty() ? "the installer is encrypted: give --password-file FILE"
                                                    : "cannot read the password file " + a.passwordFile);
      return kExitFailed;
    }
    password = *given;
  }
  const auto command = IntegrityTestCommand(state.UnpackerFileName, state.LoadedInstaller,
                                            session.details.passwordRow.enabled, password);
  if (!command) {
    session.messages.Error("the installer's path or the password cannot be passed to the unpacker");
    return kExitFailed;
  }
  // The bar's maximum is the declared file count.
  session.progress.SetProgressMax(session.declaredFiles);
  // Quiet: the damaged files are this command's own report, not the window's message.
  const RunResult run = session.runner->RunUnpackerQuiet(*command, false, true);
  // The bar is cleared before the report's lines go to stderr.
  session.progress.Finish();
  // This picks up a stop signal that arrived during the run before the stop checks.
  session.PollStop();
  if (session.Stopped() || run.Stopped()) return kExitStopped;

  const TestReport report = ParseTestOutput(run.output);
  for (const std::string& line : report.critical) std::fprintf(stderr, "tavrix-cli: error: %s\n", line.c_str());
  for (const std::string& path : report.damaged) std::fprintf(stderr, "tavrix-cli: damaged: %s\n", path.c_str());
  // Damaged files or critical lines fail the command without the generic failed-run message.
  if (!report.critical.empty() || !report.damaged.empty()) return kExitFailed;
  if (!run.Completed()) {
    session.messages.Error("the unpacker's test run failed");
    return kExitFailed;
  }
  // The summary appears only at Normal verbosity.
  if (session.messages.GetVerbosity() == Verbosity::Normal)
    std::fprintf(stderr, "tavrix-cli: %zu files checked, none damaged\n", report.tested);
  return kExitDone;
}

}  // namespace tavrix::cli
