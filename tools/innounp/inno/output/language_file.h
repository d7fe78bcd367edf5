// The language file (.isl) of an installer's language, rebuilt from its record.
#pragma once
#include <string>

#include "innounp/inno/records/language_entry.h"

namespace tavrix::inno {

// INI text (UTF-8) with a [LangOptions] section: LanguageName, LanguageID ($0409),
// LanguageCodePage, the fonts and their sizes; then, when the compiled messages are intact
// and of a known generation, a [Messages] section with every message by name.
std::string WriteLanguageFile(const LanguageEntry& language);

}  // namespace tavrix::inno
