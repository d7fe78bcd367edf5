#include "innounp/inno/output/language_file.h"

#include <cstdio>

#include "innounp/inno/output/message_names.h"
#include "innounp/inno/output/messages_block.h"
#include "innounp/inno/stream/text_codec.h"

namespace tavrix::inno {

namespace {

// A message as a .isl line value: line breaks become "%n", as the compiler reads them,
// so that no message can start a line (or a section) of its own.
std::string LineValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "%n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string WriteLanguageFile(const LanguageEntry& l) {
  char id[16];
  std::snprintf(id, sizeof id, "$%04X", l.languageId & 0xFFFFu);
  std::string out = "[LangOptions]\r\n";
  auto line = [&](const std::string& key, const std::string& value) {
    out += key + "=" + LineValue(value) + "\r\n";
  };
  line("LanguageName", l.languageName);
  line("LanguageID", id);
  if (l.codepage) line("LanguageCodePage", std::to_string(l.codepage));  // ANSI installers only
  line("DialogFontName", l.dialogFont);
  line("DialogFontSize", std::to_string(l.dialogFontSize));
  line("WelcomeFontName", l.welcomeFont);
  line("WelcomeFontSize", std::to_string(l.welcomeFontSize));
  line("TitleFontName", l.titleFont);
  line("TitleFontSize", std::to_string(l.titleFontSize));
  line("CopyrightFontName", l.copyrightFont);
  line("CopyrightFontSize", std::to_string(l.copyrightFontSize));
  if (l.rightToLeft) line("RightToLeft", "yes");

  // The messages, named when the block's generation is known.
  const bool unicode = l.codepage == 0;
  const auto block = ReadMessagesBlock(l.messages, unicode);
  if (!block) return out;
  const auto names = MessageNames(block->messages.size());
  if (names.empty()) return out;
  const TextEncoding text{unicode, l.codepage};
  out += "\r\n[Messages]\r\n";
  for (std::size_t i = 0; i < names.size(); ++i) line(std::string(names[i]), text(block->messages[i]));
  return out;
}

}  // namespace tavrix::inno
