// info: what the window shows of an installer at open, and the setup properties' details.
#include <cstdio>

#include "app/details_step.h"
#include "app/script_steps.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "core/ascii_text.h"
#include "properties/signature_check.h"
#include "script/script_loader.h"
#include "script/script_sections.h"
#include "script/setup_values.h"
#include "unpacker/command_lines.h"

namespace tavrix::cli {

namespace {

struct InfoFacts {
  SetupDetails details;
  PropertiesDetails properties;
  std::string application;
  std::vector<std::string> languages;
  bool code = false, registry = false, ini = false;
  std::string signature;
};

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  std::string part;
  for (char c : names) {
    if (c == ';') {
      if (!part.empty()) out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

// The version as the script names it ("5.5.0"), else as the unpacker detected it ("5500"),
// without the marks that follow it ("(Unicode)"): those are facts of their own.
std::string Version(const InfoFacts& f) {
  const std::string& named = f.details.scriptVersion.empty() ? f.details.compilerVersion : f.details.scriptVersion;
  return std::string(TrimControl(std::string_view(named).substr(0, named.find('('))));
}

bool Unicode(const InfoFacts& f) {
  return f.details.unicodeBuild || ContainsNoCase(f.details.compilerVersion, "(unicode)");
}

void PrintText(const InfoFacts& f, const std::string& installer) {
  std::printf("Installer: %s\n", installer.c_str());
  std::printf("Inno Setup: %s%s\n", Version(f).c_str(), Unicode(f) ? " (Unicode)" : "");
  std::printf("Application: %s\n", f.application.c_str());
  std::string languages;
  for (const auto& l : f.languages) languages += (languages.empty() ? "" : ", ") + l;
  std::printf("Languages: %s\n", languages.c_str());
  std::printf("Sections: [Code] %s, [Registry] %s, [INI] %s\n", f.code ? "yes" : "no", f.registry ? "yes" : "no",
              f.ini ? "yes" : "no");
  std::printf("Encrypted files: %s\n", f.details.encryptedFiles.c_str());
  for (const auto& line : f.properties.lines)
    if (!line.empty()) std::printf("%s\n", line.c_str());
  if (!f.signature.empty()) std::printf("Signature: %s\n", f.signature.c_str());
}

void PrintJson(const InfoFacts& f, const std::string& installer) {
  std::printf("{\"installer\": %s, \"isInstaller\": true, \"version\": %s, \"unicode\": %s,\n",
              JsonString(installer).c_str(), JsonString(Version(f)).c_str(),
              JsonBool(Unicode(f)));
  std::printf(" \"application\": %s, \"compression\": %s, \"files\": %s, \"encryptedFiles\": %s,\n",
              JsonString(f.application).c_str(), JsonString(f.details.compression).c_str(),
              JsonString(f.details.files).c_str(), JsonString(f.details.encryptedFiles).c_str());
  std::printf(" \"languages\": [");
  for (std::size_t i = 0; i < f.languages.size(); ++i)
    std::printf("%s%s", i ? ", " : "", JsonString(f.languages[i]).c_str());
  std::printf("],\n \"sections\": {\"code\": %s, \"registry\": %s, \"ini\": %s},\n \"details\": [",
              JsonBool(f.code), JsonBool(f.registry), JsonBool(f.ini));
  for (std::size_t i = 0; i < f.properties.lines.size(); ++i)
    std::printf("%s%s", i ? ", " : "", JsonString(f.properties.lines[i]).c_str());
  std::printf("],\n \"signature\": %s}\n", f.signature.empty() ? "null" : JsonString(f.signature).c_str());
}

}  // namespace

int InfoCommand(CliSession& session, const CliArguments& arguments) {
  const AppState& state = session.state;
  const ScriptLines& lines = state.Script.Lines;
  InfoFacts facts;
  // The same details run as the open's, kept whole for the facts it holds.
  const auto command = DetailsCommand(state.UnpackerFileName, state.LoadedInstaller, false);
  const RunResult details = command ? session.Runner()(*command) : RunResult{};
  if (session.Stopped()) return kExitStopped;
  facts.details = ParseSetupDetails(details.Completed() ? details.output : std::string(), lines);
  if (!FillPropertiesDetails(state.LoadedInstaller, state.UnpackerFileName, lines, session.Runner(), session.texts,
                             session.messages, facts.properties))
    return session.Stopped() ? kExitStopped : kExitFailed;
  std::string application = ApplicationText(lines, ScriptConstants(state.Script));
  // " - [name version]" as the title shows it; the name alone here.
  if (application.rfind(" - [", 0) == 0 && application.back() == ']')
    application = application.substr(4, application.size() - 5);
  facts.application = application;
  facts.languages = SplitNames(state.Script.LanguageNames);
  const ScriptMenuState menus = UpdateScriptMenus(lines);
  facts.code = facts.details.hasCompiledScript;
  facts.registry = menus.viewRegistryEnabled;
  facts.ini = menus.iniSectionEnabled;
  if (!arguments.noVerify) facts.signature = SignatureResultText(state.LoadedInstaller, session.texts);
  if (arguments.json) PrintJson(facts, state.LoadedInstaller);
  else PrintText(facts, state.LoadedInstaller);
  return kExitDone;
}

}  // namespace tavrix::cli
