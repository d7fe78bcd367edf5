/*
 * Runs the unpacker's details command for an installer and turns its output into either the open's
 * details window state or the setup properties. Both paths first check that the installer file
 * exists, then build the command with DetailsCommand and run it through the caller's RunCommand.
 * ReadSetupDetails treats a run that did not complete as empty output and still updates the state.
 * FillPropertiesDetails instead shows an error message and returns false.
 */
#include "app/details_step.h"

#include "core/ascii_text.h"
#include "core/file_exists.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// A path that cannot be quoted is never run; it reads as a failed run.
RunResult RunDetails(const RunCommand& run, const std::string& unpacker, const std::string& installer,
                     bool withEmbedded) {
  auto command = DetailsCommand(unpacker, installer, withEmbedded);
  // An empty run callback is treated the same as an unquotable path: the default RunResult comes
  // back and no command is run.
  return command && run ? run(*command) : RunResult{};
}

std::string FormatWithPath(std::string format, const std::string& path) {
  // Only the first %s is replaced, and a format without one comes back unchanged; for example
  // "File %s missing" with "a.exe" gives "File a.exe missing".
  auto at = format.find("%s");
  if (at != std::string::npos) format.replace(at, 2, path);
  return format;
}

void ShowError(MessagePort& messages, const LanguageTexts& texts, std::string text) {
  messages.MsgDlg(OkMessage(std::move(text), MsgKind::Error, texts));
}

}  // namespace

void ReadSetupDetails(const std::string& installer, const std::string& unpackerFileName,
                      const ScriptLines& script, const RunCommand& run, const LanguageTexts& texts,
                      DetailsWindowState& state) {
  if (!FileExists(installer)) {
    ApplyMissingInstaller(state);
    return;
  }
  const RunResult details = RunDetails(run, unpackerFileName, installer, false);
  // A failed or stopped run passes an empty string, so the parser still runs and writes its
  // no-details result into state.
  ApplySetupDetails(details.Completed() ? details.output : std::string(), script, texts, state);
}

bool FillPropertiesDetails(const std::string& installer, const std::string& unpackerFileName,
                           const ScriptLines& script, const RunCommand& run, const LanguageTexts& texts,
                           MessagePort& messages, PropertiesDetails& details, char decimalSeparator) {
  if (!FileExists(installer)) {
    ShowError(messages, texts, FormatWithPath(texts.Get(kFileDoesNotExist), installer));
    return false;
  }
  const RunResult result = RunDetails(run, unpackerFileName, installer, true);
  // The output is split into lines and joined again before the emptiness test, and the parser sees
  // that rejoined text rather than the raw output.
  const std::string output = JoinLines(SplitLines(result.output));
  // Output made only of control characters counts as empty, so it gets the same Msg49 error as a
  // failed run.
  if (!result.Completed() || TrimControl(output).empty()) {
    ShowError(messages, texts, texts.Get(kPropertiesError));
    return false;
  }
  details = PropertiesDetailsFromOutput(output, script, texts, decimalSeparator);
  return true;
}

}  // namespace tavrix
