// What the extraction job does once the unpacker's run is over: the renames, the dumps, the
// closing report and the end action. The runner's verdict comes in as an outcome, so this
// part is the same whichever runner ran the unpacker.
#pragma once
#include <functional>
#include <string>

#include "extract/contained_rename.h"
#include "extract/dump_name_clash.h"
#include "extract/extraction_job.h"
#include "extract/extraction_plan.h"
#include "extract/extraction_report.h"
#include "script/script_state.h"
#include "settings/language_texts.h"
#include "settings/message_text.h"
#include "unpacker/run_result.h"

namespace tavrix {

struct FinishInput {
  std::string folder;  // F, ending with the host separator
  ExtractMode mode = ExtractMode::All;
  RunOutcome outcome = RunOutcome::Completed;
  std::string output;     // the unpacker's output
  bool stopFlag = false;  // StopFlag when the run returned
  // The main window's check-mark items and the [Code] view command's state.
  bool dumpRegistry = false;
  bool dumpCode = false;
  bool codeSectionEnabled = false;
  bool dumpIni = false;
  bool processEmbedded = false;
  // The script (with the cached decompiled [Code]) and whether its [CustomMessages] were
  // converted in memory.
  const ScriptState* script = nullptr;
  bool customMessagesConverted = false;
  int endAction = 4;  // as stored
  // What lay under the dumps' names before the run: a dump never replaces what it extracted.
  DumpNameGuard dumpNames;
};

struct FinishPorts {
  MessagePort& messages;
  std::function<void(const std::string& text)> status;  // status panel 4
  std::function<void()> beforeReport;                   // flash, beep: the report comes next
  std::function<void()> keepResponsive;                 // runs pending window events
  PureWork pure = {};  // the [Registry] and [INI] dumps and install_script2.iss (may be empty)
  // Stop pressed (or a close asked for) after the run: the dumps left are not written, a
  // dump cut short says nothing, and no report follows. None: never.
  std::function<bool()> stopRequested = {};
};

struct FinishResult {
  bool reported = false;  // the report was shown
  int endAction = 4;      // to store back
  EndSteps steps;         // what to do now
  RenameOutcome renames;
};

// A plan that could not run (runFailed) ends like a stopped run: no report, no end action.
FinishResult FinishExtraction(const ExtractionPlan& plan, const FinishInput& input,
                              const SectionDumps& dumps, const LanguageTexts& texts,
                              FinishPorts ports);

// Writes text as a file of that name directly inside folder, never through a link; a write
// that fails leaves no part of it and keeps the file that was there before.
bool WriteIntoFolder(const std::string& folder, const std::string& name, const std::string& text);
// The same as a dump's result: a file that cannot be written is the dump's error.
DumpResult WriteDumpFile(const std::string& folder, const std::string& name, const std::string& text);

}  // namespace tavrix
