#include "extract/extraction_finish.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "core/ascii_text.h"
#include "core/message_owners.h"
#include "script/ini_dump.h"

namespace tavrix {

namespace {

std::string Status(const LanguageTexts& texts, const char* key) {
  return texts.Get("MainSbt5") + " " + texts.Get(key);
}

// Runs one dump (through pure when it is pure work); a dump that throws is reported with
// its own message and left out.
bool RunDump(const std::function<bool()>& dump, const char* failureKey, const LanguageTexts& texts,
             MessagePort& messages, const PureWork& pure = {}) {
  try {
    bool written = false;
    RunPureWork(pure, [&] { written = dump(); });
    return written;
  } catch (const std::exception&) {
    MessageRequest request = OkMessage(texts.Get(failureKey), MsgKind::Error, texts);
    request.owner = kMainWindowName;
    messages.MsgDlg(request);
    return false;
  }
}

bool CachedCodeIsUsable(const std::string& code, const LanguageTexts& texts) {
  if (code.empty()) return false;
  std::string_view first = std::string_view(code).substr(0, code.find_first_of("\r\n"));
  return first.find(texts.Get("Msg39")) == std::string_view::npos &&
         first.find(texts.Get("Msg40")) == std::string_view::npos;
}

ReportParts WriteDumps(const FinishInput& input, const SectionDumps& dumps,
                       const LanguageTexts& texts, FinishPorts& ports) {
  ReportParts parts;
  const std::string& folder = input.folder;
  // A dump whose name the installer's own files took is left out and said so.
  auto clear = [&](const char* name) {
    if (!input.dumpNames.ExtractedByRun(name)) return true;
    parts.refused.push_back(DumpNameGuard::ClashLine(name));
    return false;
  };
  if (input.dumpRegistry && clear(kRegistryDumpName)) {
    ports.status(Status(texts, "MainSbt14"));
    parts.registry = RunDump([&] { return dumps.registry(folder); }, "Msg12", texts, ports.messages, ports.pure);
  }
  if (input.dumpCode && input.codeSectionEnabled && clear(kCodeDumpName)) {
    ports.status(Status(texts, "MainSbt15"));
    const std::string cached = input.script ? input.script->DecompiledCode : std::string();
    parts.code = RunDump(
        [&] {
          if (!CachedCodeIsUsable(cached, texts)) return dumps.code(folder);
          if (!WriteIntoFolder(folder, kCodeDumpName, cached)) throw std::runtime_error(kCodeDumpName);
          return true;
        },
        "Msg14", texts, ports.messages);
  }
  if (input.dumpIni && clear(kDumpedIniFolder)) {
    ports.status(Status(texts, "MainSbt16"));
    parts.ini = RunDump([&] { return dumps.ini(folder); }, "Msg16", texts, ports.messages, ports.pure);
  }
  if (input.processEmbedded && input.mode == ExtractMode::All && input.customMessagesConverted &&
      input.script && clear(kConvertedScriptName))
    RunPureWork(ports.pure,
                [&] { WriteIntoFolder(folder, kConvertedScriptName, JoinLines(input.script->ConvertedLines)); });
  return parts;
}

}  // namespace

bool WriteIntoFolder(const std::string& folder, const std::string& name, const std::string& text) {
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  close(dir);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  return close(fd) == 0 && written == text.size();
}

FinishResult FinishExtraction(const ExtractionPlan& plan, const FinishInput& input,
                              const SectionDumps& dumps, const LanguageTexts& texts,
                              FinishPorts ports) {
  FinishResult result;
  result.endAction = input.endAction;
  const bool stopped = plan.runFailed || input.stopFlag || input.outcome == UnpackerOutcome::Stopped;
  const bool ran = !stopped && input.outcome == UnpackerOutcome::Completed &&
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
                                              request.captions = {texts.Get("MsgDlgBtn5"), texts.Get("MsgDlgBtn7")};
                                              request.owner = kMainWindowName;
                                              return ports.messages.MsgDlg(request) != MsgResult::Abort;
                                            },
                                            ports.keepResponsive);
    }
    ReportParts parts = WriteDumps(input, dumps, texts, ports);
    parts.refused.insert(parts.refused.begin(), result.renames.refused.begin(), result.renames.refused.end());
    if (dumps.refused) parts.refused.insert(parts.refused.end(), dumps.refused->begin(), dumps.refused->end());

    ports.status(Status(texts, "MainSbt6"));
    if (ports.beforeReport) ports.beforeReport();
    MessageRequest report = OkMessage(ExtractionReportText(texts, parts), MsgKind::Information, texts);
    report.owner = kMainWindowName;
    report.showChoices = true;
    report.defaultChoice = input.endAction;
    result.endAction = ports.messages.MsgDlg(report);
    result.reported = true;
  }
  result.steps = EndActionSteps(result.endAction, stopped);
  return result;
}

}  // namespace tavrix
