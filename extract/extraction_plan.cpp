/*
 * Decides everything an extraction needs before the unpacker starts. PlanExtraction picks the file
 * source by mode: the selected rows, the script's [Files] entries when a language filter or name
 * renaming is on, or the whole installer with no list. It derives the progress maximum from that
 * source and builds the command from the input and the plan's shape. Problems become messages in
 * the plan rather than exceptions. A missing command, with runFailed set, tells the job not to
 * run.
 */
#include "extract/extraction_plan.h"

#include <algorithm>

#include "contents/file_list.h"
#include "core/ascii_text.h"
#include "extract/files_list_file.h"
#include "settings/message_keys.h"
#include "unpacker/command_lines.h"

namespace tavrix {

namespace {

// The files the script asks for in All or App mode; false when it gave none.
bool TakeFromScript(const ExtractionJobInput& input, const ScriptLines& script, ScriptMode mode,
                    const LanguageTexts& texts, ExtractionPlan& plan) {
  // The language goes to the script only when the filter is on, so an unset language never narrows
  // the selection.
  std::optional<std::string> language;
  if (plan.languageFilter) language = input.options.language;
  // A throwing selection clears any partial result. The caller then sees an empty list and adds
  // its own error, so the user gets two messages: this one, then kCannotRetrieveScriptFiles.
  try {
    ScriptSelection selection =
        SelectFilesFromScript(script, mode, language, input.ignoreCheckParameter);
    for (auto& notice : selection.notices) plan.messages.push_back(OkMessage(notice, MsgKind::Warning, texts));
    plan.fileList = std::move(selection.files);
    plan.renames = std::move(selection.renames);
  } catch (const std::exception&) {
    plan.messages.push_back(OkMessage(texts.Get(kScriptFilesError), MsgKind::Error, texts));
    plan.fileList.clear();
    plan.renames.clear();
  }
  if (plan.fileList.empty()) return false;
  // The embedded files and the install script are only added in All mode, and only after the
  // script gave at least one file, so they never make an otherwise empty list pass.
  if (mode == ScriptMode::All && input.processEmbedded) {
    plan.fileList.emplace_back("embedded\\*.*");
    plan.fileList.emplace_back("install_script.iss");
  }
  return true;
}

// Counts the rows whose caption holds "{app}" in any letter case; this is the App-mode progress
// total when no list file is used.
std::int64_t AppRows(const FileList& list) {
  std::int64_t rows = 0;
  for (std::size_t row = 0; row < list.Count(); ++row)
    if (ContainsNoCase(list.Caption(row), "{app}")) ++rows;
  return rows;
}

}  // namespace

// workFolder must already end with the host separator, because nothing is inserted between it and
// the name.
std::string ExtractionPlan::ListFilePath(const std::string& workFolder) const {
  return workFolder + std::string(kFilesListName);
}

ExtractionPlan PlanExtraction(const ExtractionJobInput& input, const ScriptLines& script,
                              const FileList& list, const std::vector<std::size_t>& selectedRows,
                              const LanguageTexts& texts) {
  ExtractionPlan plan;
  const ExtractMode mode = input.options.mode;
  // Selected mode ignores the language filter and renaming, so both stay false and the next branch
  // cannot be taken for it.
  if (mode != ExtractMode::Selected) {
    plan.languageFilter = input.options.LanguageFilter(input.noneText);
    plan.destNameRenaming = input.options.destNameRenaming;
  }
  plan.shape.appOnly = mode == ExtractMode::App;

  // Worked example: rows {5, 2, 5, 9} on an 8-row list become {2, 5, 5, 9}, then {2, 5, 9}; row 9
  // is out of range and dropped, so the list holds rows 2 and 5 and progressMax is 2.
  if (mode == ExtractMode::Selected) {
    std::vector<std::size_t> rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (std::size_t row : rows)
      if (row < list.Count()) plan.fileList.push_back(list.Path(row));
    plan.shape.listFile = true;
    plan.shape.exactNames = true;  // the rows' own paths, never read as masks
    plan.progressMax = static_cast<std::int64_t>(plan.fileList.size());
  } else if (plan.languageFilter || plan.destNameRenaming) {
    const ScriptMode scriptMode = mode == ExtractMode::App ? ScriptMode::App : ScriptMode::All;
    plan.shape.listFile = true;
    if (!TakeFromScript(input, script, scriptMode, texts, plan)) {
      plan.messages.push_back(OkMessage(texts.Get(kCannotRetrieveScriptFiles), MsgKind::Error, texts));
      plan.runFailed = true;
      return plan;
    }
    plan.progressMax = static_cast<std::int64_t>(plan.fileList.size());
  } else {
    plan.progressMax = mode == ExtractMode::App ? AppRows(list) : static_cast<std::int64_t>(list.Count());
    // An unfilled list gives Count() of 0, so the installer's own declared file count is used
    // instead.
    if (mode == ExtractMode::All && list.Count() == 0) plan.progressMax = input.declaredFiles;
  }

  ExtractionCommandInput command;
  command.unpacker = input.unpacker;
  command.installer = input.installer;
  command.folder = input.folder;
  command.listFilePath = plan.ListFilePath(input.workFolder);
  command.withEmbedded = input.processEmbedded;
  command.passwordEnabled = input.options.passwordEnabled;
  command.password = input.options.password;
  plan.command = ExtractionCommand(command, plan.shape);
  // The message names the password if QuotablePath rejects it, else the installer path if
  // rejected, else the folder.
  if (!plan.command) {
    std::string text = !QuotablePath(command.password) ? UnquotablePasswordMessage()
                       : !QuotablePath(input.installer)  ? UnquotablePathMessage(input.installer)
                                                         : UnquotablePathMessage(input.folder);
    plan.messages.push_back(OkMessage(text, MsgKind::Error, texts));
    plan.runFailed = true;
  }
  return plan;
}

}  // namespace tavrix
