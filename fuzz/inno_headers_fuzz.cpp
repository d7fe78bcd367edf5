// Fuzz target: the setup-header records of every supported data version on arbitrary
// decoded bytes, with the language files rebuilt from them. The first byte picks the
// version, the next three (little-endian) split the input into the main block and the
// file-location block. From 0xF0 on the first byte selects a messages block instead, from
// 0xE0 to 0xEF the encryption header of 6.5 and later.
#include <cstddef>
#include <cstdint>
#include <string>

#include "innounp/inno/output/language_file.h"
#include "innounp/inno/output/script_writer.h"
#include "innounp/inno/records/encryption_header.h"
#include "innounp/inno/records/setup_info.h"

using namespace tavrix::inno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // A first byte from 0xF0 on: the rest is one language's compiled messages, Unicode
  // when the byte is odd.
  if (data[0] >= 0xF0) {
    LanguageEntry language;
    language.codepage = data[0] & 1 ? 0 : 1251;
    language.messages.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    (void)WriteLanguageFile(language);
    return 0;
  }
  if (data[0] >= 0xE0) {
    (void)ReadEncryptionHeader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
  }
  static const char* const kVersions[] = {
      "Inno Setup Setup Data (5.2.3)",     "Inno Setup Setup Data (5.3.9) (u)",
      "Inno Setup Setup Data (5.5.0)",     "Inno Setup Setup Data (5.5.7) (u)",
      "Inno Setup Setup Data (6.1.0) (u)", "Inno Setup Setup Data (6.3.0)",
      "Inno Setup Setup Data (6.4.0.1)",   "Inno Setup Setup Data (5.2.0)",
      "Inno Setup Setup Data (6.4.3)",     "Inno Setup Setup Data (6.4.2)",
      "Inno Setup Setup Data (5.1.2)",     "Inno Setup Setup Data (5.5.0) (u)",
      "Inno Setup Setup Data (5.5.7)",     "Inno Setup Setup Data (6.5.2)",
      "Inno Setup Setup Data (6.6.1)",     "Inno Setup Setup Data (6.7.0)",
      "Inno Setup Setup Data (7.0.0.3)",   "Inno Setup Setup Data (7.0.0.1)",
      "Inno Setup Setup Data (5.1.0)",     "Inno Setup Setup Data (7.2.0)",
      "Inno Setup Setup Data (4.0.5)",
      "Inno Setup Setup Data (4.0.9)",     "Inno Setup Setup Data (4.0.10)",
      "Inno Setup Setup Data (4.1.5)",     "Inno Setup Setup Data (4.2.5)",
      "Inno Setup Setup Data (4.2.6)",     "Inno Setup Setup Data (3.0.5)",
      "Inno Setup Setup Data (2.0.18)"};
  const auto version = ParseSetupVersion(kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])]);
  const std::size_t split = std::min<std::size_t>(size - 4, data[1] | (data[2] << 8) | (data[3] << 16));
  const std::string main(reinterpret_cast<const char*>(data) + 4, split);
  const std::string locations(reinterpret_cast<const char*>(data) + 4 + split, size - 4 - split);
  try {
    const SetupInfo info = ParseSetupInfo(*version, main, locations);
    (void)WriteScript(info);
    for (const auto& language : info.languages) (void)WriteLanguageFile(language);
  } catch (const FormatError&) {
  }
  return 0;
}
