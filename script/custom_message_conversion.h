// Re-decoding the [CustomMessages] section: each language's lines in its own code page,
// a copy of the whole script turned into UTF-8.
#pragma once
#include <optional>
#include <vector>

#include "script/language_list.h"
#include "script/script_state.h"

namespace tavrix {

// Decodes the script in the system's ANSI code page and the values of the last
// [CustomMessages] section's "language.key=value" lines in their language's code page.
// When at least one line changed, the copy is the UTF-8 text with a byte-order mark in front
// and " (CM section converted)" after the first line; otherwise nothing. The lines given are
// never changed.
std::optional<ScriptLines> ConvertCustomMessages(const ScriptLines& lines,
                                                 const std::vector<LanguageCodePage>& codePages);

}  // namespace tavrix
