// The commands of tavrix-cli. Each prints its data on stdout, its messages on stderr, and
// returns the exit code: 0 done, 1 the installer or a file failed, 130 stopped.
#pragma once
#include "cli/cli_arguments.h"
#include "cli/cli_session.h"

namespace tavrix::cli {

inline constexpr int kExitDone = 0, kExitFailed = 1, kExitUsage = 2, kExitStopped = 130;

int InfoCommand(CliSession& session, const CliArguments& arguments);
int ListCommand(CliSession& session, const CliArguments& arguments);
// script, registry, ini and code: the texts of the window's views.
int ViewCommand(CliSession& session, const CliArguments& arguments);
int ExtractCommand(CliSession& session, const CliArguments& arguments);
// Checks every file without writing; exit 1 names the damaged files.
int TestCommand(CliSession& session, const CliArguments& arguments);
int ComponentsCommand(CliSession& session, const CliArguments& arguments);
// Needs no opened installer.
int SearchCommand(const CliArguments& arguments);

}  // namespace tavrix::cli
