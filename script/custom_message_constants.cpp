/*
 * Finds the first {cm:...} constant in a text and expands it from the custom messages in the
 * context. ParseCMConstant splits the constant into its whole text, its name and its arguments.
 * The read helpers query the CustomMessages section and give empty or false when the context has
 * no store. Both expansions try the bare name first, then keys of the form "language.name" built
 * from the ';'-separated language list, and replace every occurrence of the whole constant.
 */
#include "script/custom_message_constants.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

std::string Replaced(std::string_view text, const TCMRec& cm, const std::string& with) {
  return ReplaceAllNoCase(text, cm.whole, with);
}

}  // namespace

// Example: "{cm:Hello,World}" is closed, so end is 15 (the closing brace). The comma is at 9, so
// name is "Hello" and args is "World".
TCMRec ParseCMConstant(std::string_view text) {
  TCMRec cm;
  const std::size_t start = FindNoCase(text, "{cm:");
  if (start == std::string_view::npos) return cm;
  const std::string_view whole = BraceConstantAt(text, start);
  cm.whole = std::string(whole);
  // The constant counts as closed only if it ends in '}' and its braces balance. Otherwise it ran
  // to the end of the text, and its last character stays in the name or the args.
  const bool closed = whole.size() > 4 && whole.back() == '}' &&
                      std::count(whole.begin(), whole.end(), '{') == std::count(whole.begin(), whole.end(), '}');
  const std::size_t end = closed ? whole.size() - 1 : whole.size();
  const std::size_t comma = whole.find(',', 4);
  if (comma == std::string_view::npos || comma >= end) {
    cm.name = std::string(whole.substr(4, end - 4));
    return cm;
  }
  cm.name = std::string(whole.substr(4, comma - 4));
  // Arguments are kept only when no second '{' appears. For "{cm:A,{app}}" the name is "A" and
  // args stays empty.
  if (std::count(whole.begin(), whole.end(), '{') < 2) cm.args = std::string(whole.substr(comma + 1, end - comma - 1));
  return cm;
}

std::string ReadCustomMessage(const ConstantContext& context, std::string_view key) {
  return context.customMessages ? context.customMessages->Read("CustomMessages", key) : std::string();
}

bool CustomMessageExists(const ConstantContext& context, std::string_view key) {
  return context.customMessages && context.customMessages->Exists("CustomMessages", key);
}

std::string LookupCustomMessage(const ConstantContext& context, std::string_view name) {
  std::string message = ReadCustomMessage(context, name);
  if (message.empty() && context.selectedLanguage)
    message = ReadCustomMessage(context, *context.selectedLanguage + "." + std::string(name));
  // The fallback to the only language applies only when the list has exactly one ';', as in "en;",
  // which gives the key "en.name". With two or more languages it is skipped.
  if (message.empty() && std::count(context.languageNames.begin(), context.languageNames.end(), ';') == 1) {
    const std::string language = context.languageNames.substr(0, context.languageNames.find(';'));
    message = ReadCustomMessage(context, language + "." + std::string(name));
  }
  return message;
}

std::string ExpandCMFirstFound(std::string_view text, const ConstantContext& context) {
  const TCMRec cm = ParseCMConstant(text);
  // A text without a {cm: constant comes back unchanged.
  if (cm.whole.empty()) return std::string(text);
  const std::string direct = ReadCustomMessage(context, cm.name);
  if (!direct.empty()) return Replaced(text, cm, JoinMessageArgs(direct, cm.args));
  std::string result;
  for (const auto& language : LanguageItems(context.languageNames)) {
    const std::string message = ReadCustomMessage(context, language + "." + cm.name);
    // The result is overwritten on every pass. If no language has the message, the last language's
    // attempt stands, and if there are no languages at all, the result stays empty.
    result = Replaced(text, cm, JoinMessageArgs(message, cm.args));
    if (!message.empty()) break;
  }
  return result;
}

void ExpandCMAllLanguages(std::string_view text, const ConstantContext& context,
                          const std::function<void(const std::string&)>& add) {
  const TCMRec cm = ParseCMConstant(text);
  if (cm.whole.empty()) {
    add(std::string(text));
    return;
  }
  const std::string direct = ReadCustomMessage(context, cm.name);
  if (!direct.empty()) {
    add(Replaced(text, cm, JoinMessageArgs(direct, cm.args)));
    return;
  }
  // Each language gives one call to add, even when its message is empty.
  for (const auto& language : LanguageItems(context.languageNames))
    add(Replaced(text, cm, JoinMessageArgs(ReadCustomMessage(context, language + "." + cm.name), cm.args)));
}

}  // namespace tavrix
