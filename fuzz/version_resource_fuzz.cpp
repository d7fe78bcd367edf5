// Fuzz target: the version-resource reader on arbitrary file bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contents/version_resource.h"

// Relative paths with no existing ancestor end up with no parent path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The whole input goes to the parser as one byte view. Only a parse that yields at least one
  // translation goes on to a string query.
  auto resource = tavrix::ParseVersionResource(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (resource && !resource->translations.empty()) {
    char block[16];
    const auto& [language, codePage] = resource->translations.front();
    static const char* hex = "0123456789abcdef";
    const unsigned v = (unsigned(language) << 16) | codePage;
    // Builds eight hex digits, most significant first: language 0x0409 with code page 0x04b0 gives
    // "040904b0". Only 8 of block's 16 bytes are passed.
    for (int i = 0; i < 8; ++i) block[i] = hex[(v >> (28 - 4 * i)) & 15];
    resource->QueryString(std::string_view(block, 8), "Comments");
  }
  return 0;
}
