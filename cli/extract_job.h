// One run of the window's extraction job as the terminal's extract orders it, and the
// second run that writes the copies --collisions rename puts beside the files they met.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/cli_session.h"
#include "extract/collisions.h"

namespace tavrix::cli {

// What one run of the window's job needs that the command decided: where, which rows
// (none: the whole installer as the options say), the password, the dumps.
struct JobPlan {
  std::filesystem::path folder;
  std::optional<std::vector<std::size_t>> rows;
  std::string password;
  bool dumps = true;
};

// The exit code of the run: done, failed or stopped.
int RunExtractionFor(CliSession& session, const CliArguments& arguments, const JobPlan& plan);

// met: the rows whose place below folder is taken. Each copy is written into a folder of
// its own inside the destination, then moved beside the file it met as NAME$N.EXT; the
// paths it took are added to written.
int RunRenamedCopies(CliSession& session, const CliArguments& arguments, const std::string& folder, JobPlan plan,
                     const std::vector<RowTarget>& met, std::vector<std::string>& written);

}  // namespace tavrix::cli
