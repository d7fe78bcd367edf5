// The [Languages] section read into the language names and, for the conversion of custom
// messages, the language files and their code-page table.
#pragma once
#include <string>
#include <vector>

#include "script/script_state.h"

namespace tavrix {

// One language of the conversion: its name and either the language file (inside the
// installer's "embedded\" folder) or, once known, its code page.
struct LanguageCodePage {
  std::string name;
  std::string file;
  unsigned codePage = 0;
};

struct LanguageList {
  std::string names;                          // "name1;name2;"
  std::vector<std::string> files;             // MessagesFile values as the unpacker is asked for them
  std::vector<LanguageCodePage> codePages;    // filled only when the conversion is on
};

// The last [Languages] section; files and code-page entries only when withFiles is set.
LanguageList ReadLanguageList(const ScriptLines& lines, bool withFiles);

// A messages-file value reduced to its last comma-separated item.
std::string LastMessagesFile(std::string value);

}  // namespace tavrix
