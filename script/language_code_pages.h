// The code page of each language, read from its messages file that the unpacker extracts
// from the installer's "embedded\" folder into the work folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/language_list.h"

namespace tavrix {

constexpr const char* kLanguageFolderName = "LSL";
constexpr const char* kLanguageListFileName = "LSList.txt";

// The list file: one name a line, in the OEM code page, CR LF.
std::string LanguageListFileText(const std::vector<std::string>& files);

// The code page a messages file declares in [LangOptions]: LanguageCodePage, else the
// default ANSI code page of LanguageID. 0 when neither gives one that can be converted.
unsigned LanguageFileCodePage(const std::vector<std::string>& fileLines);

// Replaces each entry's file by its code page, read from the file below languageFolder
// (which ends with the separator); entries without a code page are removed.
void ResolveCodePages(std::vector<LanguageCodePage>& table, const std::string& languageFolder);

}  // namespace tavrix
