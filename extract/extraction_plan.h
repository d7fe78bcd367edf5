// Everything the extraction job decides before the unpacker runs: the files to take, the
// renames to make afterwards, the command, the progress maximum and the messages to show.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extract/extract_options.h"
#include "unpacker/command_lines.h"
#include "script/files_section.h"
#include "script/script_state.h"
#include "settings/language_texts.h"
#include "settings/message_text.h"

namespace tavrix {

class FileList;

struct ExtractionJobInput {
  std::string folder;      // F, ending with the host separator
  std::string installer;   // I
  std::string workFolder;  // W, ending with the host separator
  std::string unpacker;    // bare file name
  ExtractOptions options;
  std::string noneText;
  bool processEmbedded = false;  // the main window's "internal embedded files" item
  bool ignoreCheckParameter = false;
  // The installer's count of files from its details: the progress total of an extraction
  // of every file when the list was not filled (a terminal's plain extraction).
  std::int64_t declaredFiles = 0;
};

struct ExtractionPlan {
  std::vector<std::string> fileList;  // written as FilesList.txt when shape.listFile
  std::vector<ScriptRename> renames;
  ExtractionShape shape;
  std::int64_t progressMax = 0;
  bool languageFilter = false;
  bool destNameRenaming = false;
  // Shown before the run, in order (script notices, then any failure).
  std::vector<MessageRequest> messages;
  // The command to run; none when nothing runs (no files from the script, or a path or
  // password that cannot be passed). The job then ends as a stopped one does; runFailed
  // marks the cases that were shown a failure message.
  std::optional<std::string> command;
  bool runFailed = false;

  std::string ListFilePath(const std::string& workFolder) const;
};

// selectedRows: the list's selected rows, in any order; they are taken in list order.
ExtractionPlan PlanExtraction(const ExtractionJobInput& input, const ScriptLines& script,
                              const FileList& list, const std::vector<std::size_t>& selectedRows,
                              const LanguageTexts& texts);

}  // namespace tavrix
