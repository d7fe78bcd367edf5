/*
 * Picks the code page for [Code] literals: a chosen setting wins; otherwise the code page declared
 * by the first language's messages file is used.
 */
#include "script/literal_code_page.h"

#include "core/ascii_text.h"
#include "core/decimal_number.h"
#include "script/language_list.h"

namespace tavrix {

unsigned ChosenCodePage(const std::string& setting) {
  // "1251" gives 1251; text that ParseDecimal rejects, with 65535 as its bound, gives 0.
  const std::optional<std::uint64_t> number = ParseDecimal(TrimBlanks(setting), 65535);
  return number ? static_cast<unsigned>(*number) : 0;
}

unsigned LiteralCodePage(unsigned chosen, const ScriptLines& script, const LanguageStepInputs& inputs,
                         const RunCommand& run) {
  if (chosen != 0) return chosen;
  LanguageList list = ReadLanguageList(script, true);
  if (list.files.empty() || list.codePages.empty()) return 0;
  // The first language is the installer's default: its messages file alone is needed.
  list.files.resize(1);
  list.codePages.resize(1);
  FindLanguageCodePages(list, inputs, run);
  // FindLanguageCodePages drops the entry when its code page stays unknown, so the list may be
  // empty here.
  return list.codePages.empty() ? 0 : list.codePages.front().codePage;
}

}  // namespace tavrix
