/*
 * Gathers InstallerFacts by running the unpacker's details command on the opened installer and
 * parsing its output together with the script, then adding the listing's entry count and byte
 * total.
 */
#include "cli/installer_facts.h"

#include <limits>

#include "app/script_steps.h"
#include "core/ascii_text.h"
#include "core/decimal_number.h"
#include "script/setup_values.h"
#include "unpacker/command_lines.h"

namespace tavrix::cli {

namespace {

// The version without the marks that follow it ("(Unicode)"): those are facts of their own.
std::string Version(const SetupDetails& d) {
  // The script's version wins over the compiler's, and "-" means none. Everything from the first
  // "(" on is dropped before TrimControl; without "(", find gives npos and the whole text is kept.
  const std::string& named = d.scriptVersion.empty() ? d.compilerVersion : d.scriptVersion;
  if (named == "-") return {};
  return std::string(TrimControl(std::string_view(named).substr(0, named.find('('))));
}

}  // namespace

std::optional<std::uint64_t> DetailsCount(const std::string& text) {
  // The bound is the largest uint64, so any decimal that fits in 64 bits is accepted.
  return ParseDecimal(text, std::numeric_limits<std::uint64_t>::max());
}

InstallerFacts ReadInstallerFacts(CliSession& session) {
  const AppState& state = session.state;
  InstallerFacts facts;
  const auto command = DetailsCommand(state.UnpackerFileName, state.LoadedInstaller, false);
  const RunResult details = command ? session.Runner()(*command) : RunResult{};
  facts.detailsRead = details.Completed();
  // Output of a run that did not complete is ignored: the details are then parsed from an empty
  // text and the script alone.
  facts.details = ParseSetupDetails(facts.detailsRead ? details.output : std::string(), state.Script.Lines);
  facts.version = Version(facts.details);
  facts.unicode = facts.details.unicodeBuild || ContainsNoCase(facts.details.compilerVersion, "(unicode)");
  std::string application = ApplicationText(state.Script.Lines, ScriptConstants(state.Script));
  // " - [name version]" as the title shows it; the name alone here.
  if (application.rfind(" - [", 0) == 0 && application.back() == ']')
    application = application.substr(4, application.size() - 5);
  facts.application = application;
  facts.fileCount = session.list.Count();
  for (std::size_t row = 0; row < session.list.Count(); ++row) facts.bytes += session.list.Bytes(row);
  return facts;
}

}  // namespace tavrix::cli
