// The language file (.isl) of an installer's language, rebuilt from its record.
#pragma once
#include <string>

#include "innounp/inno/language_entry.h"

namespace tavrix::inno {

// INI text with a [LangOptions] section: LanguageName, LanguageID ($0409), LanguageCodePage,
// the fonts and their sizes.
std::string WriteLanguageFile(const LanguageEntry& language);

}  // namespace tavrix::inno
