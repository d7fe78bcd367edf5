/*
 * Begins and ends an extraction job around the file list in the work folder. BeginExtraction
 * removes an old list, plans the job, shows the plan's messages and writes the new list only when
 * the plan uses one; EndExtraction removes the list again. Planning and writing go through the
 * optional PureWork runner.
 */
#include "extract/extraction_job.h"

#include "core/message_owners.h"
#include "extract/files_list_file.h"
#include "settings/message_keys.h"

namespace tavrix {

namespace {

void Show(MessagePort& messages, MessageRequest request) {
  request.owner = kMainWindowName;
  messages.MsgDlg(request);
}

}  // namespace

void RunPureWork(const PureWork& runner, const std::function<void()>& work) {
  // Without a runner the work runs at once on the caller's thread.
  if (runner) runner(work);
  else work();
}

std::string FileListNotWrittenMessage(const std::string& path) {
  return "The file list cannot be written:\n" + path;
}

BeginResult BeginExtraction(const ExtractionJobInput& input, const ScriptLines& script,
                            const FileList& list, const std::vector<std::size_t>& selectedRows,
                            const std::string& codePage, const LanguageTexts& texts,
                            MessagePort& messages, const PureWork& pure) {
  BeginResult result;
  const std::string listPath = input.workFolder + std::string(kFilesListName);
  // A list that cannot be removed ends here with started false and no plan made.
  if (!RemoveFileList(listPath)) {
    Show(messages, OkMessage(texts.Get(kCannotDeleteOldFileList), MsgKind::Error, texts));
    return result;
  }
  result.started = true;
  RunPureWork(pure, [&] { result.plan = PlanExtraction(input, script, list, selectedRows, texts); });
  for (const auto& message : result.plan.messages) Show(messages, message);
  // The plan's messages are already shown, even for a failed plan, before this return.
  if (result.plan.runFailed || !result.plan.shape.listFile) return result;
  bool written = false;
  RunPureWork(pure, [&] { written = WriteFileList(listPath, result.plan.fileList, codePage); });
  if (!written) {
    Show(messages, OkMessage(FileListNotWrittenMessage(listPath), MsgKind::Error, texts));
    // A list that was not written marks the plan failed and drops its command, so the job has no
    // command to run.
    result.plan.runFailed = true;
    result.plan.command.reset();
  }
  return result;
}

void EndExtraction(const std::string& workFolder, const LanguageTexts& texts, MessagePort& messages) {
  if (!RemoveFileList(workFolder + std::string(kFilesListName)))
    Show(messages, OkMessage(texts.Get(kCannotDeleteFileList), MsgKind::Error, texts));
}

}  // namespace tavrix
