#include "script/language_code_pages.h"

#include "core/ascii_text.h"
#include "core/whole_file.h"
#include "platform/code_page.h"
#include "platform/locale_code_pages.h"
#include "script/ini_view.h"
#include "script/script_text.h"

namespace tavrix {

namespace {

unsigned UsableCodePage(std::optional<std::int64_t> number) {
  if (!number || *number <= 0 || *number > 65535) return 0;
  const unsigned codePage = unsigned(*number);
  // Only byte code pages: UTF-16 and UTF-32 would turn single bytes into line ends.
  if (codePage == 1200 || codePage == 1201 || codePage == 12000 || codePage == 12001) return 0;
  return platform::CodePageAvailable(codePage) ? codePage : 0;
}

// The host path of a language file the unpacker wrote below the folder; nothing for a
// name that would lead out of it.
std::optional<std::string> LanguageFilePath(const std::string& folder, const std::string& file) {
  std::string relative = ReplaceAll(file, "\\", "/");
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return std::nullopt;
    start = end + 1;
  }
  return folder + relative;
}

}  // namespace

std::string LanguageListFileText(const std::vector<std::string>& files) {
  std::string text;
  for (const auto& file : files) text += platform::AnsiToOem(file) + "\r\n";
  return text;
}

unsigned LanguageFileCodePage(const std::vector<std::string>& fileLines) {
  const IniView file(fileLines);
  // A missing, zero or unreadable LanguageCodePage leaves the choice to LanguageID.
  const auto declared = ParseScriptInteger(file.Find("LangOptions", "LanguageCodePage").value_or("0"));
  if (declared && *declared != 0) return UsableCodePage(declared);
  const std::optional<std::int64_t> id = ParseScriptInteger(file.Find("LangOptions", "LanguageID").value_or("0"));
  if (!id || *id <= 0 || *id > 0xFFFF) return 0;
  return UsableCodePage(platform::DefaultAnsiCodePage(std::uint32_t(*id)));
}

void ResolveCodePages(std::vector<LanguageCodePage>& table, const std::string& languageFolder) {
  for (std::size_t k = table.size(); k-- > 0;) {
    LanguageCodePage& entry = table[k];
    unsigned codePage = 0;
    if (const auto path = LanguageFilePath(languageFolder, entry.file)) {
      if (const auto text = ReadWholeFile(*path)) codePage = LanguageFileCodePage(SplitLines(*text));
    }
    if (codePage == 0) {
      table.erase(table.begin() + std::ptrdiff_t(k));
    } else {
      entry.codePage = codePage;
    }
  }
}

}  // namespace tavrix
