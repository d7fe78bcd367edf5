// script, registry, ini, code: the texts the window's views show, on stdout.
#include <cstdio>
#include <filesystem>

#include "app/script_views.h"
#include "cli/commands.h"
#include "script/code_section.h"

namespace tavrix::cli {

namespace {

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
}

int Fail(CliSession& session, const std::string& text) {
  session.messages.Error(text);
  return kExitFailed;
}

int CodeCommand(CliSession& session) {
  AppState& s = session.state;
  const CodeSectionInputs inputs = CodeInputs(s, session.settings.custom);
  const CodeSectionResult result = DecompileCode(inputs, session.Runner(), session.events, session.texts);
  if (result.stopped || session.Stopped()) return kExitStopped;
  if (!result.message.empty()) return Fail(session, result.message);
  if (!result.usable) return Fail(session, result.text);
  Print(result.text);
  return kExitDone;
}

}  // namespace

int ViewCommand(CliSession& session, const CliArguments& arguments) {
  const ScriptState& script = session.state.Script;
  if (arguments.command == "code") return CodeCommand(session);
  if (script.Lines.empty()) return Fail(session, session.texts.Get("Msg25"));
  if (arguments.command == "script") {
    Print(ScriptView(script).text);
    return kExitDone;
  }
  // The constant folders as Windows names them; with --dest, below that folder as the
  // extraction's dumps place them. The host's home folder is never shown unasked.
  ViewFolderChoice choice;
  if (arguments.destFolder.empty()) {
    choice.windowsForm = true;
  } else {
    std::error_code error;
    choice.destination = (std::filesystem::absolute(arguments.destFolder, error) / "").string();
  }
  const bool registry = arguments.command == "registry";
  const ViewerContent view =
      registry ? RegistryView(script, choice, session.texts) : IniView(script, choice, session.texts);
  // The view stands a message in for a section that yields nothing.
  if (view.text == session.texts.Get(registry ? "Msg37" : "Msg38")) return Fail(session, view.text);
  Print(view.text);
  return kExitDone;
}

}  // namespace tavrix::cli
