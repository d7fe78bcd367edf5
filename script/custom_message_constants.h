// {cm:...} constants: parsing, lookup in the custom messages, and the two expansions used
// for the window title and for folder names.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "script/constant_context.h"

namespace tavrix {

struct TCMRec {
  std::string whole;  // "{cm:" up to its matching "}" (or the end of the text)
  std::string name;   // up to the first "," or the closing brace
  std::string args;   // after that ","; empty without one or when a constant nests inside
};

// The first {cm: constant of the text (any letter case); all empty when there is none.
TCMRec ParseCMConstant(std::string_view text);

// The value of key in the custom messages, empty when absent.
std::string ReadCustomMessage(const ConstantContext& context, std::string_view key);
// True when the key is present at all.
bool CustomMessageExists(const ConstantContext& context, std::string_view key);

// The message name, else the selected language's, else the only language's; may be empty.
std::string LookupCustomMessage(const ConstantContext& context, std::string_view name);

// The title's expansion: the direct message, else the first language that has it
// (message and arguments joined by one blank). Empty when there are no languages and no
// direct message; the arguments alone when no language has it.
std::string ExpandCMFirstFound(std::string_view text, const ConstantContext& context);

// The folder names' expansion: the direct message once, else one expansion per language
// (also for languages without the message), each handed to add.
void ExpandCMAllLanguages(std::string_view text, const ConstantContext& context,
                          const std::function<void(const std::string&)>& add);

}  // namespace tavrix
