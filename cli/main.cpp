// tavrix-cli: the program's commands in a terminal, on the same logic as its window.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli_arguments.h"
#include "cli/commands.h"
#include "cli/terminal_ports.h"

using namespace tavrix::cli;

#ifndef TAVRIX_VERSION
#define TAVRIX_VERSION "0"
#endif

namespace {

// An extraction of every file as stored: nothing of the script or the listing is read.
bool PlainExtraction(const CliArguments& a) {
  return a.command == "extract" && !a.appOnly && !a.destNames && !a.embedded && a.language.empty() &&
         a.files.empty() && a.components.empty() && a.dumps.empty() && a.includes.empty() && a.excludes.empty() &&
         a.collisions == "overwrite" && !a.noTimes && !a.dryRun;
}

bool OpenFor(CliSession& session, const CliArguments& a, const std::string& installer) {
  if (a.command == "list") return session.OpenForListing(installer, a.embedded);
  if (PlainExtraction(a) || a.command == "test") return session.OpenForPlainExtraction(installer);
  return session.Open(installer, a.embedded);
}

int RunOnInstaller(const CliArguments& a, const std::string& installer) {
  CliSession session;
  if (a.quiet || a.silent) {
    session.messages.SetVerbosity(a.silent ? Verbosity::Silent : Verbosity::Quiet);
    session.progress.Hide();
  }
  if (!session.Prepare(a.uiLanguage)) return kExitFailed;
  session.settings.custom.CodeTextCodePage = a.codePage;
  if (!OpenFor(session, a, installer)) {
    if (session.Stopped()) return kExitStopped;
    // A message said why, unless the open turned the file away silently.
    if (!session.messages.ErrorShown())
      std::fprintf(stderr, "tavrix-cli: error: %s: not an installer that can be opened\n", installer.c_str());
    return kExitFailed;
  }
  if (a.command == "info") return InfoCommand(session, a);
  if (a.command == "list") return ListCommand(session, a);
  if (a.command == "extract") return ExtractCommand(session, a);
  if (a.command == "test") return TestCommand(session, a);
  if (a.command == "components") return ComponentsCommand(session, a);
  return ViewCommand(session, a);
}

// extract and test take several installers: each runs on its own, the worst exit code
// counts, and a stop ends the whole call. Several extractions go each into a folder of
// the output folder named for its installer (setup.exe: DIR/setup).
int RunOnInstallers(const CliArguments& a) {
  if (a.operands.size() == 1) return RunOnInstaller(a, a.operands.front());
  int worst = kExitDone;
  for (const std::string& installer : a.operands) {
    CliArguments one = a;
    one.outputFolder = (std::filesystem::path(a.outputFolder) / std::filesystem::path(installer).stem()).string();
    const int code = RunOnInstaller(one, installer);
    if (code == kExitStopped) return code;
    worst = std::max(worst, code);
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  CliArguments arguments;
  std::string error;
  if (!ParseArguments(argc, argv, arguments, error)) {
    std::fprintf(stderr, "tavrix-cli: %s\n%s", error.c_str(), UsageText(arguments.command).c_str());
    return kExitUsage;
  }
  if (arguments.version) {
    std::printf("tavrix-cli %s\n", TAVRIX_VERSION);
    return kExitDone;
  }
  if (arguments.help) {
    std::printf("%s", UsageText(arguments.command).c_str());
    return kExitDone;
  }
  if (arguments.command == "search") return SearchCommand(arguments);
  const int code = RunOnInstallers(arguments);  // the work folder is gone by now
  StopSignal::EndAsThePipeAsks();
  return code;
}
