/*
 * Builds the closing report's text and reads the stored end action. The stored action is then
 * turned into the steps to take after the run.
 */
#include "extract/extraction_report.h"

#include "core/ascii_text.h"
#include "settings/message_keys.h"

namespace tavrix {

namespace {
constexpr const char* kBreak = "\r\n";
constexpr std::size_t kRefusedShown = 20;  // a hostile script must not make the report endless
}  // namespace

std::string ExtractionReportText(const LanguageTexts& texts, const ReportParts& parts) {
  std::string text = texts.Get(kExtractionFinished) + kBreak;
  if (parts.registry) text += " -" + texts.Get(kRegistryDumped) + kBreak;
  if (parts.code) text += " -" + texts.Get(kCodeDumped) + kBreak;
  if (parts.ini) text += " -" + texts.Get(kIniDumped) + kBreak;
  if (!parts.refused.empty()) {
    text += kBreak;
    // Example: 25 refused renames show the first 20, then "... and 5 more not renamed".
    for (std::size_t i = 0; i < parts.refused.size() && i < kRefusedShown; ++i)
      text += parts.refused[i] + kBreak;
    if (parts.refused.size() > kRefusedShown)
      text += "... and " + std::to_string(parts.refused.size() - kRefusedShown) + " more not renamed" + kBreak;
  }
  return text + kBreak + texts.Get(kWhatNext);
}

// " 3 " reads as 3 after trimming; "5", "12" or an empty string read as 4, which means nothing.
int ParseEndAction(const std::string& stored) {
  std::string_view text = TrimBlanks(stored);
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return text[0] - '0';
  return 4;
}

EndSteps EndActionSteps(int action, bool stopped) {
  if (stopped) return {};
  // The first field is openFolder (actions 2 and 3), the second closeProgram (actions 1 and 3);
  // action 4 sets neither.
  return {action == 2 || action == 3, action == 1 || action == 3};
}

}  // namespace tavrix
