/*
 * Builds what each view hands the viewer from the loaded script. DisplayText brings bytes to UTF-8
 * for every text view. The Registry and INI views take their folders and constants through
 * ViewDumpInputs, and an empty result becomes a language text. CodeInputs stores pointers into the
 * AppState, so the state must outlive the inputs.
 */
#include "app/script_views.h"

#include "script/literal_code_page.h"

#include "app/script_steps.h"
#include "core/ascii_text.h"
#include "extract/extract_options.h"
#include "platform/code_page.h"
#include "script/ini_dump.h"
#include "script/registry_export.h"
#include "settings/message_keys.h"

namespace tavrix {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::string DisplayText(std::string bytes, bool utf8) {
  // A leading UTF-8 mark wins over everything else: the text after it is returned even when utf8
  // is false and the ANSI page is not UTF-8.
  if (std::string_view(bytes).substr(0, kUtf8Mark.size()) == kUtf8Mark) return bytes.substr(kUtf8Mark.size());
  const std::string& ansi = platform::SystemCodePages().ansi;
  // No conversion is done when the caller says UTF-8 or when the system's ANSI page is itself
  // UTF-8, compared ignoring case.
  if (utf8 || EqualsNoCase(ansi, "UTF-8")) return bytes;
  return platform::ConvertText(bytes, ansi, "UTF-8");
}

ViewFolderChoice StoredViewFolder(const IniImage& settings, bool privateMode, const std::string& homeFolder,
                                  const ScriptState& script) {
  const ExtractDialogSettings stored = LoadExtractSettings(settings, privateMode, homeFolder);
  ViewFolderChoice choice;
  choice.destination = stored.destination;
  choice.appOnly = stored.mode == ExtractMode::App;
  // Only the first suggestion is used; with none, folderName stays empty.
  if (!script.FolderNameSuggestions.empty()) choice.folderName = script.FolderNameSuggestions.front();
  return choice;
}

DumpInputs ViewDumpInputs(const ScriptState& script, const ViewFolderChoice& choice) {
  DumpInputs inputs;
  inputs.folder = DumpViewFolder(choice.destination, choice.folderName);
  inputs.appOnly = choice.appOnly;
  inputs.constants = ScriptConstants(script);
  // The language is set after the script's constants are copied, so the dialog's choice replaces
  // the context's default.
  inputs.constants.selectedLanguage = choice.language;
  // The Windows-style folders are filled only for windowsForm; otherwise inputs.windows keeps its
  // default.
  if (choice.windowsForm) inputs.windows = DefaultWindowsFolders(script.Lines, inputs.constants);
  return inputs;
}

ViewerContent ScriptView(const ScriptState& script) {
  // The first line carries the byte-order mark of a re-decoded script.
  const ScriptLines& lines = script.CMSectionConverted ? script.ConvertedLines : script.Lines;
  // The same flag picks the converted lines and tells DisplayText to skip the ANSI conversion.
  return ScriptContent(DisplayText(JoinLines(lines), script.CMSectionConverted));
}

ViewerContent RegistryView(const ScriptState& script, const ViewFolderChoice& choice, const LanguageTexts& texts) {
  std::string text = RegistryViewText(script.Lines, ViewDumpInputs(script, choice));
  if (text.empty()) return RegistryContent(texts.Get(kNoRegistrySection));
  // false: the export is taken as ANSI text unless it begins with the UTF-8 mark.
  return RegistryContent(DisplayText(std::move(text), false));
}

ViewerContent IniView(const ScriptState& script, const ViewFolderChoice& choice, const LanguageTexts& texts) {
  std::string text = IniViewText(script.Lines, ViewDumpInputs(script, choice));
  if (text.empty()) return IniContent(texts.Get(kNoIniSection));
  return IniContent(DisplayText(std::move(text), false));
}

ViewerContent CodeView(const CachedCode& code) { return CodeContent(code.text, code.listing); }

CodeSectionInputs CodeInputs(const AppState& state, const CustomSettings& settings, int timeLimitMs) {
  CodeSectionInputs inputs;
  inputs.unpackerFileName = state.UnpackerFileName;
  inputs.installer = state.LoadedInstaller;
  inputs.workFolder = state.WorkFolder;
  inputs.decompiler.programFolder = state.ProgramFolder;
  inputs.decompiler.timeLimitMs = timeLimitMs;
  inputs.decompiler.stopFlag = &state.StopFlag;
  inputs.decompiler.codePage = ChosenCodePage(settings.CodeTextCodePage);
  inputs.script = &state.Script.Lines;
  return inputs;
}

}  // namespace tavrix
