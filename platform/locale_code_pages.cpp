/*
 * Maps a Windows language identifier to its default ANSI code page using two fixed tables searched
 * in order. The identifier is first matched whole against kByFullId, whose code page depends on
 * the sublanguage. Only if that fails is its primary language, the low ten bits, matched against
 * kByPrimary. Identifiers wider than 16 bits, and ones found in neither table, give 0.
 */
#include "platform/locale_code_pages.h"

namespace tavrix::platform {

namespace {

// Languages whose code page depends on the script (sublanguage) are looked up by their
// full identifier first.
struct FullId {
  std::uint16_t id;
  unsigned codePage;
};
// Searched before kByPrimary, so an entry here overrides its primary language's entry there:
// 0x0C1A gives 1251 here, although primary 0x1A alone would give 1250.
constexpr FullId kByFullId[] = {
    {0x0404, 950},  {0x0804, 936},  {0x0C04, 950},  {0x1004, 936},  {0x1404, 950},  // Chinese
    {0x041A, 1250}, {0x081A, 1250}, {0x0C1A, 1251}, {0x101A, 1250}, {0x141A, 1250},
    {0x181A, 1250}, {0x1C1A, 1251}, {0x201A, 1251}, {0x241A, 1250}, {0x281A, 1251},
    {0x2C1A, 1250}, {0x301A, 1251},                                   // Croatian, Serbian, Bosnian
    {0x042C, 1254}, {0x082C, 1251},                                   // Azerbaijani
    {0x0443, 1254}, {0x0843, 1251},                                   // Uzbek
    {0x0450, 1251},                                                   // Mongolian (Cyrillic)
    {0x085D, 1252},                                                   // Inuktitut (Latin)
};

struct Primary {
  std::uint16_t primary;
  unsigned codePage;
};
constexpr Primary kByPrimary[] = {
    // Central European
    {0x05, 1250}, {0x0E, 1250}, {0x15, 1250}, {0x18, 1250}, {0x1B, 1250}, {0x1C, 1250},
    {0x24, 1250}, {0x1A, 1250}, {0x42, 1250},
    // Cyrillic
    {0x02, 1251}, {0x19, 1251}, {0x22, 1251}, {0x23, 1251}, {0x28, 1251}, {0x2F, 1251},
    {0x3F, 1251}, {0x40, 1251}, {0x44, 1251}, {0x6D, 1251}, {0x85, 1251},
    // Western European
    {0x03, 1252}, {0x06, 1252}, {0x07, 1252}, {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252},
    {0x0C, 1252}, {0x0F, 1252}, {0x10, 1252}, {0x13, 1252}, {0x14, 1252}, {0x16, 1252},
    {0x17, 1252}, {0x1D, 1252}, {0x21, 1252}, {0x2D, 1252}, {0x2E, 1252}, {0x32, 1252},
    {0x34, 1252}, {0x35, 1252}, {0x36, 1252}, {0x38, 1252}, {0x3B, 1252}, {0x3C, 1252},
    {0x3E, 1252}, {0x41, 1252}, {0x52, 1252}, {0x56, 1252}, {0x62, 1252}, {0x64, 1252},
    {0x68, 1252}, {0x6A, 1252}, {0x6B, 1252}, {0x6C, 1252}, {0x6E, 1252}, {0x6F, 1252},
    {0x7A, 1252}, {0x7C, 1252}, {0x7E, 1252}, {0x82, 1252}, {0x83, 1252}, {0x84, 1252},
    {0x87, 1252}, {0x88, 1252},
    // Greek, Turkish, Hebrew, Arabic script, Baltic, Vietnamese
    {0x08, 1253}, {0x1F, 1254}, {0x0D, 1255},
    {0x01, 1256}, {0x20, 1256}, {0x29, 1256}, {0x80, 1256}, {0x8C, 1256},
    {0x25, 1257}, {0x26, 1257}, {0x27, 1257}, {0x2A, 1258},
    // Thai and the East Asian double-byte code pages
    {0x1E, 874}, {0x11, 932}, {0x04, 936}, {0x12, 949},
};

}  // namespace

unsigned DefaultAnsiCodePage(std::uint32_t languageId) {
  // Language identifiers are 16 bits, so a wider value cannot match either table.
  if (languageId > 0xFFFF) return 0;
  for (const auto& entry : kByFullId)
    if (entry.id == languageId) return entry.codePage;
  // Masking drops the sublanguage bits: 0x0409 is not in kByFullId, masks to 0x09 and gives 1252.
  const std::uint16_t primary = languageId & 0x3FF;
  for (const auto& entry : kByPrimary)
    if (entry.primary == primary) return entry.codePage;
  // A primary in neither table, such as 0x00, gives 0.
  return 0;
}

}  // namespace tavrix::platform
