// The end of an extraction: the section dumps it may write, the closing report's text and
// what the chosen end action does.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/language_texts.h"

namespace tavrix {

// What one dump did. Neither written nor an error: there was nothing to dump.
struct DumpResult {
  bool written = false;
  std::string error;  // why the dump failed, for the message that reports it; empty: no failure
};

// Writes one dump into a folder.
using DumpWriter = std::function<DumpResult(const std::string& folder)>;

// Writers of the [Registry], [Code] and [INI] dumps; the job reports a dump's error with
// that dump's message and leaves its line out of the report.
struct SectionDumps {
  DumpWriter registry;
  DumpWriter code;
  DumpWriter ini;
  // Lines for the report about files a dump refused to write (may be none).
  std::shared_ptr<std::vector<std::string>> refused;
};

// Which dumps succeeded, and the renames refused for the folder's safety.
struct ReportParts {
  bool registry = false;
  bool code = false;
  bool ini = false;
  std::vector<std::string> refused;
};

// Msg17, a line per written dump, the refused renames (the first few, then a count), and
// the heading of the end-action choices, lines ended by CR LF.
std::string ExtractionReportText(const LanguageTexts& texts, const ReportParts& parts);

// The stored end action: 1 close the program, 2 open the folder, 3 both, 4 nothing.
// Text that is not one of these reads as 4.
int ParseEndAction(const std::string& stored);

struct EndSteps {
  bool openFolder = false;
  bool closeProgram = false;  // after the folder was opened
};
// Nothing happens after a stop.
EndSteps EndActionSteps(int action, bool stopped);

}  // namespace tavrix
