// tavrix-cli: the program's commands in a terminal, on the same logic as its window.
#include <cstdio>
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
         a.files.empty() && a.components.empty() && a.dumps.empty();
}

bool OpenFor(CliSession& session, const CliArguments& a) {
  const std::string& installer = a.operands.front();
  if (a.command == "list") return session.OpenForListing(installer, a.embedded);
  if (PlainExtraction(a)) return session.OpenForPlainExtraction(installer);
  return session.Open(installer, a.embedded);
}

int RunOnInstaller(const CliArguments& a) {
  CliSession session;
  if (!session.Prepare(a.uiLanguage)) return kExitFailed;
  session.settings.custom.CodeTextCodePage = a.codePage;
  const std::string& installer = a.operands.front();
  if (!OpenFor(session, a)) {
    if (session.Stopped()) return kExitStopped;
    // A message said why, unless the open turned the file away silently.
    if (!session.messages.ErrorShown())
      std::fprintf(stderr, "tavrix-cli: error: %s: not an installer that can be opened\n", installer.c_str());
    return kExitFailed;
  }
  if (a.command == "info") return InfoCommand(session, a);
  if (a.command == "list") return ListCommand(session, a);
  if (a.command == "extract") return ExtractCommand(session, a);
  if (a.command == "components") return ComponentsCommand(session, a);
  return ViewCommand(session, a);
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
  const int code = RunOnInstaller(arguments);  // the work folder is gone by now
  StopSignal::EndAsThePipeAsks();
  return code;
}
