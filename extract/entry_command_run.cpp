/*
 * Runs one-entry unpacker commands. When the command names a list file, the entry's path is first
 * written to it in the OEM code page, and the file is deleted after the run whatever the outcome.
 */
#include "extract/entry_command_run.h"

#include "extract/files_list_file.h"
#include "platform/code_page.h"

namespace tavrix {

std::string EntryListFile(const std::string& workFolder) { return workFolder + "EntryList.txt"; }

RunResult RunEntryCommand(const EntryCommand& command, const RunCommand& run) {
  if (command.listFile.empty()) return run(command.line);
  if (!WriteFileList(command.listFile, {command.entryPath}, platform::SystemCodePages().oem)) return {};
  RunResult result = run(command.line);
  RemoveFileList(command.listFile);
  return result;
}

}  // namespace tavrix
