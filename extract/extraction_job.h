// The extraction job's steps around the unpacker's run. The caller (the main window's
// Timer2) runs them in this order:
//   1. BeginExtraction: the old list file removed, the plan made, its messages shown and
//      FilesList.txt written; nothing to run means the job goes straight to step 4.
//   2. the frame: BusyFlag, Stop button, status "preparing", progress maximum from the plan;
//   3. the runner on plan.command in progress mode (an ExtractionProgress per run),
//      then FinishExtraction with the runner's outcome and output;
//   4. EndExtraction: the list file removed, then the frame undone and the end action.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extract/extraction_plan.h"
#include "settings/language_texts.h"
#include "settings/message_text.h"

namespace tavrix {

class FileList;

struct BeginResult {
  bool started = false;  // false: the old list file could not be deleted (Msg2), nothing changed
  ExtractionPlan plan;   // plan.command empty or plan.runFailed: no run, no report, no end action
};

// Runs a piece of pure work (it touches no port) and returns when it is done: the window
// hands it to a worker thread so that its own thread stays free; empty runs it in place.
using PureWork = std::function<void(const std::function<void()>& work)>;
void RunPureWork(const PureWork& runner, const std::function<void()>& work);

// codePage: the unpacker's code page (an iconv name) for FilesList.txt. The plan and the
// list file are made through pure; the messages are shown on the caller's thread.
BeginResult BeginExtraction(const ExtractionJobInput& input, const ScriptLines& script,
                            const FileList& list, const std::vector<std::size_t>& selectedRows,
                            const std::string& codePage, const LanguageTexts& texts,
                            MessagePort& messages, const PureWork& pure = {});

// Removes FilesList.txt; Msg1 when it stays.
void EndExtraction(const std::string& workFolder, const LanguageTexts& texts, MessagePort& messages);

// Shown when FilesList.txt cannot be written.
std::string FileListNotWrittenMessage(const std::string& path);

}  // namespace tavrix
