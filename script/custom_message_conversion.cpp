/*
 * Builds a UTF-8 copy of the script. Every line is decoded from the system ANSI code page, except
 * the values of "language.key=value" lines in the last [CustomMessages] section, which are decoded
 * in that language's own code page. The given lines are only read. The copy is returned only when
 * some section line decodes differently from its ANSI form.
 */
#include "script/custom_message_conversion.h"

#include "core/ascii_text.h"
#include "platform/code_page.h"
#include "script/script_sections.h"

namespace tavrix {

namespace {

// Language names are compared exactly, with letter case.
const LanguageCodePage* FindLanguage(const std::vector<LanguageCodePage>& codePages, std::string_view name) {
  for (const auto& entry : codePages)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

std::optional<ScriptLines> ConvertCustomMessages(const ScriptLines& lines,
                                                 const std::vector<LanguageCodePage>& codePages) {
  const std::string ansi = platform::SystemCodePages().ansi;
  auto fromAnsi = [&ansi](std::string_view text) { return platform::ConvertText(text, ansi, "UTF-8"); };
  const auto header = FindSection(lines, "[custommessages]", Occurrence::Last);
  if (!header) return std::nullopt;

  ScriptLines unicode;
  unicode.reserve(lines.size());
  // The whole script is decoded as ANSI first. Lines outside the section keep this form, and each
  // section line is compared against it.
  for (const auto& line : lines) unicode.push_back(fromAnsi(line));

  int changed = 0;
  for (std::size_t i = *header + 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t eq = line.find('=');
    // The section ends at the first line without '=', such as a blank line or the next header.
    if (eq == std::string::npos) break;
    const std::size_t dot = line.find('.');
    if (IsCommentLine(line) || dot == std::string::npos) continue;
    const LanguageCodePage* language = FindLanguage(codePages, std::string_view(line).substr(0, dot));
    if (!language) continue;
    // The key and the '=' stay ANSI-decoded; only the value uses the language's code page.
    std::string converted = fromAnsi(std::string_view(line).substr(0, eq + 1)) +
                            platform::ConvertText(std::string_view(line).substr(eq + 1),
                                                  platform::CodePageName(language->codePage), "UTF-8");
    if (converted != unicode[i]) {
      unicode[i] = std::move(converted);
      ++changed;
    }
  }
  if (changed == 0) return std::nullopt;
  unicode.front() += " (CM section converted)";
  // The byte-order mark is put in front of the joined text, so after splitting it starts the first
  // line.
  return SplitLines("\xEF\xBB\xBF" + JoinLines(unicode));
}

}  // namespace tavrix
