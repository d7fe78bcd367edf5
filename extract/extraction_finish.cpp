/*
 * Carries out the steps after the unpacker's run: renaming extracted files, writing the section
 * dumps, showing the report and choosing the end steps. FinishExtraction treats the run as done
 * only when it completed with output and nothing stopped it; only then do renames, dumps and the
 * report happen. The Stop check is read before each dump, and a Stop seen after them ends the job
 * without a report. The registry and INI dumps and the converted script go through the PureWork
 * runner when one is given.
 */
#include "extract/extraction_finish.h"

#include <exception>

#include "core/ascii_text.h"
#include "core/message_owners.h"
#include "platform/contained_write.h"
#include "script/ini_dump.h"
#include "settings/message_keys.h"

namespace tavrix {

namespace {

// Status text is MainSbt5 followed by the step's own text.
std::string Status(const LanguageTexts& texts, const char* key) {
  return texts.Get("MainSbt5") + " " + texts.Get(key);
}

// Runs one dump (through pure when it is pure work); a failed dump is reported with its own
// message and the reason beneath it, and left out of the report.
bool StopRequested(const FinishPorts& ports) { return ports.stopRequested && ports.stopRequested(); }

// An empty error means the dump's written flag stands as it is; any error is shown unless Stop was
// asked for, and the dump counts as not written.
bool RunDump(const std::function<DumpResult()>& dump, std::string_view failureKey, const LanguageTexts& texts,
             const FinishPorts& ports, const PureWork& pure = {}) {
  DumpResult result;
  RunPureWork(pure, [&] {
    try {
      // Catching inside the work keeps an exception from escaping the PureWork runner.
      result = dump();
    } catch (const std::exception& error) {  // out of memory, or a file system that failed
      result = {false, error.what()};
    }
  });
  if (result.error.empty()) return result.written;
  if (StopRequested(ports)) return false;  // cut short by the Stop: no failure to report
  MessageRequest request = OkMessage(texts.Get(failureKey) + "\r\n\r\n" + result.error, MsgKind::Error, texts);
  request.owner = kMainWindowName;
  ports.messages.MsgDlg(request);
  return false;
}

ReportParts WriteDumps(const FinishInput& input, const SectionDumps& dumps,
                       const LanguageTexts& texts, FinishPorts& ports) {
  ReportParts parts;
  const std::string& folder = input.folder;
  // A dump whose name the installer's own files took is left out and said so.
  auto clear = [&](const char* name) {
    // True when the dump may be written; a clash adds its line to refused instead.
    if (!input.dumpNames.ExtractedByRun(name)) return true;
    parts.refused.push_back(DumpNameGuard::ClashLine(name));
    return false;
  };
  if (StopRequested(ports)) return parts;
  if (input.dumpRegistry && clear(kRegistryDumpName)) {
    ports.status(Status(texts, "MainSbt14"));
    // Registry and INI dumps go through ports.pure; the code dump below runs directly.
    parts.registry = RunDump([&] { return dumps.registry(folder); }, kRegistryDumpFailed, texts, ports, ports.pure);
  }
  if (StopRequested(ports)) return parts;
  if (input.dumpCode && input.codeSectionEnabled && clear(kCodeDumpName)) {
    ports.status(Status(texts, "MainSbt15"));
    // cached is a copy taken before the dump, so the lambda reads this local value.
    const CachedCode cached = input.script ? input.script->DecompiledCode : CachedCode{};
    parts.code = RunDump(
        [&] {
          if (!cached.listing) return dumps.code(folder);  // not decompiled yet, or it failed
          return WriteDumpFile(folder, kCodeDumpName, cached.text);
        },
        kCodeDumpFailed, texts, ports);
  }
  if (StopRequested(ports)) return parts;
  if (input.dumpIni && clear(kDumpedIniFolder)) {
    ports.status(Status(texts, "MainSbt16"));
    parts.ini = RunDump([&] { return dumps.ini(folder); }, kIniDumpFailed, texts, ports, ports.pure);
  }
  if (StopRequested(ports)) return parts;
  // The converted script is written only for all-files jobs with embedded processing whose
  // [CustomMessages] were converted; the write's result is not checked and adds nothing to the
  // report.
  if (input.processEmbedded && input.mode == ExtractMode::All && input.customMessagesConverted &&
      input.script && clear(kConvertedScriptName))
    RunPureWork(ports.pure,
                [&] { WriteIntoFolder(folder, kConvertedScriptName, JoinLines(input.script->ConvertedLines)); });
  return parts;
}

}  // namespace

// True only when WriteFileBelow reports Written; every other outcome counts as failure.
bool WriteIntoFolder(const std::string& folder, const std::string& name, const std::string& text) {
  return platform::WriteFileBelow(folder, {name}, text).outcome == platform::ContainedWrite::Written;
}

DumpResult WriteDumpFile(const std::string& folder, const std::string& name, const std::string& text) {
  if (WriteIntoFolder(folder, name, text)) return {true, {}};
  // The error is never empty on failure, so RunDump reports it with the dump's failure text.
  return {false, name + " could not be written into " + folder};
}

FinishResult FinishExtraction(const ExtractionPlan& plan, const FinishInput& input,
                              const SectionDumps& dumps, const LanguageTexts& texts,
                              FinishPorts ports) {
  FinishResult result;
  result.endAction = input.endAction;
  // A failed plan, the Stop flag, or a stopped outcome each make the run stopped.
  const bool stopped = plan.runFailed || input.stopFlag || input.outcome == RunOutcome::Stopped;
  // Output that TrimControl leaves empty counts as no run, so no renames, dumps or report follow.
  const bool ran = !stopped && input.outcome == RunOutcome::Completed &&
                   !TrimControl(input.output).empty();
  if (ran) {
    if (!plan.renames.empty()) {
      ports.status(Status(texts, "MainSbt11"));
      RenameConflict conflict = plan.languageFilter ? RenameConflict::Replace : RenameConflict::ReplaceWhenSame;
      result.renames = RenameExtractedFiles(input.folder, plan.renames, conflict, texts,
                                            [&](const std::string& text) {
                                              MessageRequest request;
                                              request.text = text;
                                              request.kind = MsgKind::Error;
                                              request.buttons = MsgButton::Abort | MsgButton::Ignore;
                                              request.captions = {texts.Get(kButtonAbort), texts.Get(kButtonIgnore)};
                                              request.owner = kMainWindowName;
                                              // Any answer other than Abort returns true; Abort
                                              // returns false.
                                              return ports.messages.MsgDlg(request) != MsgResult::Abort;
                                            },
                                            ports.keepResponsive);
    }
    ReportParts parts = WriteDumps(input, dumps, texts, ports);
    if (StopRequested(ports)) {
      // Stopped during the dumps: the job ends as a stopped one, without the report.
      result.steps = EndActionSteps(result.endAction, true);
      return result;
    }
    // Refused lines run in this order: rename refusals, then dump-name clashes, then the dumps'
    // own refusals.
    parts.refused.insert(parts.refused.begin(), result.renames.refused.begin(), result.renames.refused.end());
    if (dumps.refused) parts.refused.insert(parts.refused.end(), dumps.refused->begin(), dumps.refused->end());

    ports.status(Status(texts, "MainSbt6"));
    if (ports.beforeReport) ports.beforeReport();
    MessageRequest report = OkMessage(ExtractionReportText(texts, parts), MsgKind::Information, texts);
    report.owner = kMainWindowName;
    report.showChoices = true;
    // The stored end action is preselected; the answer becomes the end action to store back.
    report.defaultChoice = input.endAction;
    result.endAction = ports.messages.MsgDlg(report);
    if (StopRequested(ports)) result.endAction = input.endAction;  // the report was closed, not answered
    result.reported = true;
  }
  // Without a run, endAction stays the input's and stopped chooses the steps; a completed run with
  // empty output is not counted as stopped.
  result.steps = EndActionSteps(result.endAction, stopped);
  return result;
}

}  // namespace tavrix
