/*
 * Builds the header text of a package and the file names of its data slices.
 */
#include "package/package_format.h"

namespace tavrix::package {

std::string MakeHeaderText(const std::string& version, bool unicode) {
  // The closing parenthesis completes the one ending kSignature; the whole text is then cut to the
  // 64-byte field.
  std::string text = std::string(kSignature) + version + ")";
  if (unicode) text += " (u)";
  return text.substr(0, kHeaderTextSize);
}

std::string SlicePath(const std::string& mainPath, std::uint32_t k) {
  auto endsWith = [&](const std::string& tail) {
    if (mainPath.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
      char c = mainPath[mainPath.size() - tail.size() + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != tail[i]) return false;
    }
    return true;
  };
  std::string base = mainPath;
  // The suffix test ignores A-Z case, so SETUP.EXE gives SETUP-k.bin; any other name keeps its
  // full text, so pkg.dat becomes pkg.dat-2.bin.
  if (endsWith("-0.bin")) base.resize(base.size() - 6);
  else if (endsWith(".exe")) base.resize(base.size() - 4);
  return base + "-" + std::to_string(k) + ".bin";
}

}  // namespace tavrix::package
