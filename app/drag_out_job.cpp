/*
 * Handles dragging list entries out of the program in three calls. OfferDragOut prepares an empty
 * staging folder and the paths offered. ExtractForDrop runs the unpacker once to fill that folder
 * when the target asks for the data. FinishDragOut removes the folder when the result calls for it
 * and warns about files the target did not get. All three derive the staging folder from
 * WorkFolder, so they must see the same AppState between the start and end of one drag.
 */
#include "app/drag_out_job.h"

#include <filesystem>

#include "app/work_folder.h"
#include "extract/files_list_file.h"
#include "platform/code_page.h"
#include "settings/message_keys.h"
#include "settings/message_text.h"
#include "unpacker/command_lines.h"

namespace tavrix {

DragOffer OfferDragOut(OpenContext& context, const std::vector<std::size_t>& rows, bool filesAndFolders) {
  const std::string staging = DragStagingFolder(context.state.WorkFolder);
  // Clearing first keeps an earlier drag's files out of this one. Create errors land in error
  // unchecked, so a failure shows up only later as undelivered files.
  RemoveTree(staging);
  std::error_code error;
  std::filesystem::create_directories(staging, error);
  DragOffer offer = DragOutOffer(context.list, rows, staging, filesAndFolders);
  for (const std::string& folder : offer.folders) std::filesystem::create_directories(folder, error);
  return offer;
}

std::vector<std::string> ExtractForDrop(EntryContext& context, const std::vector<std::size_t>& rows) {
  OpenContext& c = context.open;
  // The drop is refused while another job holds BusyFlag, and then the staging folder is left as
  // it is.
  if (c.state.BusyFlag || rows.empty()) return {};
  const std::string& work = c.state.WorkFolder;
  RemoveTree(DragStagingFolder(work));

  {
    // The frame is scoped so the busy flag, gauge and list are restored before the staged files
    // are collected. The progress strip shows only for more than one row.
    EntryJobFrame frame(c, "MainSbt9", rows.size() > 1);
    c.progress.SetProgressMax(static_cast<std::int64_t>(rows.size()));
    if (rows.size() > 1) c.window.SetTaskbarState(2);
    const std::string listFile = DropListFile(work);
    const auto command = DropExtractCommand(c.state.UnpackerFileName, c.state.LoadedInstaller, DragStagingFolder(work),
                                            listFile, c.settings.ProcessEmbeddedFiles, context.password.enabled,
                                            context.password.password);
    // Without a command or a written list file there is no run, but the list file is still removed
    // afterwards.
    if (command && WriteFileList(listFile, DropListPaths(c.list, rows), platform::SystemCodePages().oem)) {
      frame.Activity("MainSbt10");
      c.runner.RunUnpacker(*command, true);
    }
    RemoveFileList(listFile);
  }
  // What the run left whole is what the target can take, whatever its verdict.
  return StagedNow(DroppedFiles(c.list, rows, DragStagingFolder(work)));
}

void FinishDragOut(OpenContext& context, DragResult result, bool dataAsked, const std::vector<std::size_t>& rows,
                   const std::vector<std::string>& produced) {
  const std::string staging = DragStagingFolder(context.state.WorkFolder);
  const std::vector<DroppedFile> files = DroppedFiles(context.list, rows, staging);
  const std::vector<std::string> undelivered = UndeliveredFiles(result, dataAsked, files, produced);
  if (RemoveStagingAfter(result)) RemoveTree(staging);
  if (undelivered.empty()) return;
  constexpr std::size_t kNamesShown = 10;
  std::string text = FillPattern(context.texts.Get(kFilesNotDelivered),
                                 {std::to_string(undelivered.size()), std::to_string(files.size())}) +
                     "\r\n";
  // At most ten names are listed; 14 undelivered files show ten names followed by a "..." line.
  for (std::size_t i = 0; i < undelivered.size() && i < kNamesShown; ++i) text += "\r\n" + undelivered[i];
  if (undelivered.size() > kNamesShown) text += "\r\n...";
  context.messages.MsgDlg(OkMessage(std::move(text), MsgKind::Warning, context.texts));
}

}  // namespace tavrix
