#include "app/drag_out_job.h"

#include <filesystem>

#include "app/work_folder.h"
#include "extract/files_list_file.h"
#include "platform/code_page.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

DragOffer OfferDragOut(OpenContext& context, const std::vector<std::size_t>& rows, bool filesAndFolders) {
  const std::string staging = DragStagingFolder(context.state.WorkFolder);
  RemoveTree(staging);
  std::error_code error;
  std::filesystem::create_directories(staging, error);
  DragOffer offer = DragOutOffer(context.list, rows, staging, filesAndFolders);
  for (const std::string& folder : offer.folders) std::filesystem::create_directories(folder, error);
  return offer;
}

bool ExtractForDrop(EntryContext& context, const std::vector<std::size_t>& rows) {
  OpenContext& c = context.open;
  if (c.state.BusyFlag || rows.empty()) return false;
  const std::string& work = c.state.WorkFolder;
  RemoveTree(DragStagingFolder(work));

  EntryJobFrame frame(c, "MainSbt9", rows.size() > 1);
  c.progress.SetProgressMax(static_cast<std::int64_t>(rows.size()));
  if (rows.size() > 1) c.window.SetTaskbarState(2);
  const std::string listFile = DropListFile(work);
  const auto command = DropExtractCommand(c.state.UnpackerFileName, c.state.LoadedInstaller, DragStagingFolder(work), listFile,
                                          c.settings.ProcessEmbeddedFiles, context.password.enabled,
                                          context.password.password);
  if (command && WriteFileList(listFile, DropListPaths(c.list, rows), platform::SystemCodePages().oem)) {
    frame.Activity("MainSbt10");
    c.runner.RunUnpacker(*command, true);
  }
  RemoveFileList(listFile);
  return true;
}

void FinishDragOut(OpenContext& context, DragResult result, bool dataAsked, const DragOffer& offer) {
  const bool delivered = DropDelivered(result, dataAsked, offer.paths);
  if (RemoveStagingAfter(result)) RemoveTree(DragStagingFolder(context.state.WorkFolder));
  if (!delivered)
    context.messages.MsgDlg(OkMessage(
        "The drop target took none of the dragged files: it may have stopped waiting while they were "
        "extracted. Nothing was moved; use Extract for large or many files.",
        MsgKind::Warning, context.texts));
}

}  // namespace tavrix
