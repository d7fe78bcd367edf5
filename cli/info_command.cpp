// info: what the window shows of an installer at open, and the setup properties' details.
#include <cstdio>

#include "app/details_step.h"
#include "cli/commands.h"
#include "cli/installer_facts.h"
#include "cli/json_text.h"
#include "core/ascii_text.h"
#include "properties/signature_check.h"
#include "script/script_loader.h"
#include "script/script_text.h"

namespace tavrix::cli {

namespace {

// Everything both printers need, gathered once by InfoCommand; signature stays empty when
// --no-verify skips the check, and then neither form prints a checked result.
struct InfoFacts {
  InstallerFacts installer;
  PropertiesDetails properties;
  std::vector<std::string> languages;
  bool code = false, registry = false, ini = false;
  std::string signature;
};

// The properties window's line of the files (its third) counts other entries than the
// status bar; the count said here is the status bar's.
constexpr std::size_t kPropertiesFilesLine = 2;

// The text form prints one fact per line. It appends the properties window's lines except its
// files line and empty lines, and prints the signature line only when there is one.
void PrintText(const InfoFacts& f, const std::string& installer) {
  const InstallerFacts& i = f.installer;
  std::printf("Installer: %s\n", installer.c_str());
  std::printf("Inno Setup: %s%s\n", i.version.c_str(), i.unicode ? " (Unicode)" : "");
  // The script's texts as lines: a control character in them never reaches the terminal.
  std::printf("Application: %s\n", PrintableLine(i.application).c_str());
  std::string languages;
  for (const auto& l : f.languages) languages += (languages.empty() ? "" : ", ") + l;
  std::printf("Languages: %s\n", PrintableLine(languages).c_str());
  std::printf("Sections: [Code] %s, [Registry] %s, [INI] %s\n", f.code ? "yes" : "no", f.registry ? "yes" : "no",
              f.ini ? "yes" : "no");
  std::printf("Files: %ju\n", static_cast<std::uintmax_t>(i.fileCount));
  // The details' text is printed as given, "-" included; only the JSON form turns it into a
  // number.
  std::printf("Encrypted files: %s\n", i.details.encryptedFiles.c_str());
  for (std::size_t n = 0; n < f.properties.lines.size(); ++n)
    if (n != kPropertiesFilesLine && !f.properties.lines[n].empty())
      std::printf("%s\n", PrintableLine(f.properties.lines[n]).c_str());
  if (!f.signature.empty()) std::printf("Signature: %s\n", f.signature.c_str());
}

// The unpacker's count, 0 where it prints none ("-"); null when the details could not be read.
std::string DetailsNumber(const InstallerFacts& i, const std::string& text, std::uint64_t none) {
  if (!i.detailsRead) return "null";
  // "-" gives the none value (0 for encrypted files, 1 for disk slices); other text is parsed, and
  // a text that does not parse becomes null through JsonNumber.
  return JsonNumber(text == "-" ? std::optional<std::uint64_t>(none) : DetailsCount(text));
}

// One JSON object written over several printf calls; JsonText turns an empty version, application
// or signature into null rather than "".
void PrintJson(const InfoFacts& f, const std::string& installer) {
  const InstallerFacts& i = f.installer;
  const SetupDetails& d = i.details;
  std::printf("{%s, \"installer\": %s, \"isInstaller\": true, \"version\": %s, \"unicode\": %s,\n",
              JsonSchemaMember().c_str(), JsonString(installer).c_str(), JsonText(i.version).c_str(),
              JsonBool(i.unicode));
  // A compression of "-" is emptied first, so it prints as null.
  std::printf(" \"application\": %s, \"compression\": %s, \"fileCount\": %ju, \"bytes\": %ju,\n",
              JsonText(i.application).c_str(), JsonText(d.compression == "-" ? "" : d.compression).c_str(),
              static_cast<std::uintmax_t>(i.fileCount), static_cast<std::uintmax_t>(i.bytes));
  std::printf(" \"encryptedFiles\": %s, \"diskSlices\": %s, \"compiledCodeBytes\": %s,\n",
              DetailsNumber(i, d.encryptedFiles, 0).c_str(), DetailsNumber(i, d.diskSlices, 1).c_str(),
              i.detailsRead && !d.hasCompiledScript ? "null" : JsonNumber(d.compiledScriptBytes).c_str());
  std::printf(" \"languages\": [");
  for (std::size_t n = 0; n < f.languages.size(); ++n)
    std::printf("%s%s", n ? ", " : "", JsonString(f.languages[n]).c_str());
  std::printf("],\n \"sections\": {\"code\": %s, \"registry\": %s, \"ini\": %s},\n", JsonBool(f.code),
              JsonBool(f.registry), JsonBool(f.ini));
  std::printf(" \"signature\": %s}\n", JsonText(f.signature).c_str());
}

}  // namespace

// Facts come first, since they run the details, then the properties; a stop after either returns
// kExitStopped, and a failed properties read fails the command before anything is printed.
int InfoCommand(CliSession& session, const CliArguments& arguments) {
  const AppState& state = session.state;
  const ScriptLines& lines = state.Script.Lines;
  InfoFacts facts;
  facts.installer = ReadInstallerFacts(session);
  if (session.Stopped()) return kExitStopped;
  if (!FillPropertiesDetails(state.LoadedInstaller, state.UnpackerFileName, lines, session.Runner(), session.texts,
                             session.messages, facts.properties))
    return session.Stopped() ? kExitStopped : kExitFailed;
  facts.languages = LanguageItems(state.Script.LanguageNames);
  const ScriptMenuState menus = UpdateScriptMenus(lines);
  // The [Code] flag comes from the details, the [Registry] and [INI] flags from the script's menu
  // state.
  facts.code = facts.installer.details.hasCompiledScript;
  facts.registry = menus.viewRegistryEnabled;
  facts.ini = menus.iniSectionEnabled;
  if (!arguments.noVerify) facts.signature = SignatureResultText(state.LoadedInstaller, session.texts);
  if (arguments.json) PrintJson(facts, state.LoadedInstaller);
  else PrintText(facts, state.LoadedInstaller);
  return kExitDone;
}

}  // namespace tavrix::cli
