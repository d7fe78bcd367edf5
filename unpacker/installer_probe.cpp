/*
 * Searches at most the first 165000 bytes of a file for the signature text; a file that cannot be
 * opened gives false.
 */
#include "unpacker/installer_probe.h"

#include <fstream>
#include <string_view>
#include <vector>

namespace tavrix {

bool HoldsSetupDataSignature(const std::string& path) {
  constexpr std::size_t kWindow = 165000;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> bytes(kWindow);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // gcount limits the search to bytes actually read, so the unread zeros of a short file are
  // excluded.
  std::string_view head(bytes.data(), static_cast<std::size_t>(file.gcount()));
  return head.find("Inno Setup Setup") != std::string_view::npos;
}

}  // namespace tavrix
