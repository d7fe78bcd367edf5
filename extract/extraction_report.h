// The end of an extraction: the section dumps it may write, the closing report's text and
// what the chosen end action does.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/language_texts.h"

namespace tavrix {

// Writers of the [Registry], [Code] and [INI] dumps into a folder; each returns true when
// it wrote its file and may throw, which the job reports as that dump's failure.
struct SectionDumps {
  std::function<bool(const std::string& folder)> registry;
  std::function<bool(const std::string& folder)> code;
  std::function<bool(const std::string& folder)> ini;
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
