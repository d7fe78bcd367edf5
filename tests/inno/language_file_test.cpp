// The language files rebuilt from a language record: [LangOptions], then the compiled
// messages by name when their block is intact and of a known compiler generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "innounp/inno/output/language_file.h"
#include "innounp/inno/output/messages_block.h"

using namespace tavrix::inno;

namespace {

// Writes v as four bytes, low byte first, the byte order of every number in the block header;
// 0x0409 becomes 09 04 00 00.
std::string U32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

// Widens each character by appending a zero byte, giving UTF-16LE; this is only right for ASCII
// input.
std::string Utf16(const std::string& ascii) {
  std::string s;
  for (const char c : ascii) s += std::string(1, c) + '\0';
  return s;
}

// A messages block as the compiler stores it; `unit` zero bytes end each message.
std::string Block(const std::vector<std::string>& stored, bool unicode, const char* version = "6.4.0") {
  std::string body;
  for (const auto& m : stored) body += m + std::string(unicode ? 2 : 1, '\0');
  std::string text = std::string("Inno Setup Messages (") + version + ")" + (unicode ? " (u)" : "");
  // The version text fills a fixed 64-byte field, padded with zeros.
  text.resize(64, '\0');
  // The total counts the 64-byte text, the four 4-byte fields, and the body; two one-character
  // ANSI messages give 64 + 16 + 4 = 84.
  const auto total = static_cast<std::uint32_t>(64 + 16 + body.size());
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  // The count, the total, the total's complement as a cross-check, and a CRC-32 taken over the
  // body only.
  return text + U32(static_cast<std::uint32_t>(stored.size())) + U32(total) + U32(~total) + U32(crc) + body;
}

// Message i reads "m<i>", so a written name can be matched to its stored position by its value
// alone.
std::vector<std::string> Numbered(std::size_t count, bool unicode) {
  std::vector<std::string> messages;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = "m" + std::to_string(i);
    messages.push_back(unicode ? Utf16(text) : text);
  }
  return messages;
}

LanguageEntry English() {
  LanguageEntry l;
  l.name = "english";
  l.languageName = "English";
  l.languageId = 0x0409;
  return l;
}

TEST(LanguageFile, UnicodeMessagesOfTheNewestGenerationAreNamed) {
  LanguageEntry l = English();
  auto messages = Numbered(266, true);
  // Both CR LF and a lone LF must come out as %n, as the check below expects.
  messages[194] = Utf16("Setup - %1\r\nline two\nthree");  // SetupAppTitle: line breaks in a message
  l.messages = Block(messages, true);
  const std::string isl = WriteLanguageFile(l);
  // rfind at position 0 succeeds only when the file starts with this text.
  EXPECT_EQ(isl.rfind("[LangOptions]\r\nLanguageName=English\r\nLanguageID=$0409\r\n", 0), 0u) << isl;
  EXPECT_NE(isl.find("\r\n\r\n[Messages]\r\nAbortRetryIgnoreCancel=m0\r\n"), std::string::npos) << isl;
  EXPECT_NE(isl.find("\r\nSetupAppTitle=Setup - %1%nline two%nthree\r\n"), std::string::npos) << isl;
  EXPECT_NE(isl.find("\r\nStopExtraction="), std::string::npos);  // a 6.4 message
  EXPECT_NE(isl.find("\r\nYesRadio=m265\r\n"), std::string::npos);
}

TEST(LanguageFile, AnsiMessagesAreDecodedWithTheLanguagesCodePage) {
  LanguageEntry l = English();
  l.languageName = "Russian";
  l.codepage = 1251;
  auto messages = Numbered(207, false);  // the generation up to 5.4
  messages[148] = "\xD3\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0";  // SetupAppTitle: "Установка"
  l.messages = Block(messages, false, "5.1.11");
  const std::string isl = WriteLanguageFile(l);
  EXPECT_NE(isl.find("LanguageCodePage=1251\r\n"), std::string::npos) << isl;
  EXPECT_NE(isl.find("\r\nSetupAppTitle=\xD0\xA3\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0\r\n"),
            std::string::npos) << isl;
  // The 207-message block has no such message, so the name must not be written at all.
  EXPECT_EQ(isl.find("StopExtraction"), std::string::npos);
}

// A damaged or unknown block leaves the [LangOptions] alone and adds no guessed names.
TEST(LanguageFile, DamagedOrUnknownBlocksGiveNoMessages) {
  const std::string good = Block(Numbered(266, true), true);
  std::string badCrc = good;
  // Byte 100 lies inside the body, which starts at 80, so only the CRC check can fail.
  badCrc[100] ^= 1;
  std::string badSize = good;
  // Byte 68 is the low byte of the total, which then no longer matches its complement.
  badSize[64 + 4] ^= 1;
  std::string tooMany = good;
  // These are the low two bytes of the count, so 266 becomes 65535 messages, far more than the
  // body holds.
  tooMany[64] = static_cast<char>(0xFF), tooMany[65] = static_cast<char>(0xFF);
  struct Case {
    const char* name;
    std::string block;
  };
  for (const auto& c : {Case{"checksum", badCrc}, Case{"size", badSize}, Case{"count beyond the data", tooMany},
                        Case{"unknown count", Block(Numbered(12, true), true)}, Case{"cut short", good.substr(0, 90)},
                        Case{"empty", ""}}) {
    LanguageEntry l = English();
    l.messages = c.block;
    const std::string isl = WriteLanguageFile(l);
    EXPECT_EQ(isl.find("[Messages]"), std::string::npos) << c.name;
    // The [LangOptions] part is still written for each of these blocks.
    EXPECT_NE(isl.find("LanguageID=$0409\r\n"), std::string::npos) << c.name;
  }
  // A count the data cannot hold: the last message lacks its zero character.
  std::string body = Utf16("a") + std::string(2, '\0') + Utf16("b");
  std::string text = "Inno Setup Messages (6.4.0) (u)";
  text.resize(64, '\0');
  // 80 is the 64-byte text plus the four 16 bytes of fields; the size and CRC are correct.
  const auto total = static_cast<std::uint32_t>(80 + body.size());
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  // Every header field is consistent, so this block is refused only because the count of 2 cannot
  // be read from the data.
  EXPECT_FALSE(ReadMessagesBlock(text + U32(2) + U32(total) + U32(~total) + U32(crc) + body, true));
  EXPECT_TRUE(ReadMessagesBlock(good, true));
}

}  // namespace
