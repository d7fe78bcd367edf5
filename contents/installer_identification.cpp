/*
 * Decides whether a file is an Inno Setup installer in two steps. For an ".exe", it first checks
 * the Comments string of the version resource. Otherwise, or when that check fails, it scans the
 * file's opening bytes for the setup-data signature.
 */
#include "contents/installer_identification.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "contents/version_resource.h"
#include "core/ascii_text.h"

namespace tavrix {

namespace {

constexpr std::string_view kSignature = "Inno Setup Setup";

bool HasExeExtension(const std::string& path) {
  // The extension is compared through EqualsNoCase, so "SETUP.EXE" also qualifies.
  return EqualsNoCase(std::filesystem::path(path).extension().string(), ".exe");
}

bool SignatureInFirstBytes(const std::string& path, std::int64_t bufferSize) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  const std::size_t n = std::size_t(std::min<std::uintmax_t>(size, std::uintmax_t(bufferSize)));
  // A file shorter than the signature cannot hold it. A short read also counts as a miss.
  if (n < kSignature.size()) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> buffer(n);
  file.read(buffer.data(), std::streamsize(n));
  if (file.gcount() != std::streamsize(n)) return false;
  return HoldsSetupSignature(std::string_view(buffer.data(), n));
}

}  // namespace

bool HoldsSetupSignature(std::string_view bytes) {
  // The loop bound never lets memcmp read past the buffer, including when the buffer is shorter
  // than the signature. The first-byte test skips most memcmp calls.
  for (std::size_t i = 0; i + kSignature.size() <= bytes.size(); ++i) {
    if (bytes[i] == 'I' && std::memcmp(&bytes[i], kSignature.data(), kSignature.size()) == 0)
      return true;
  }
  return false;
}

bool CommentsNameInnoSetup(const VersionResource& resource) {
  if (resource.translations.empty()) return false;
  char block[16];
  // The string block is named by language and code page as eight hex digits, for example 0x0409
  // and 0x04b0 give "040904b0". Only the first translation is consulted.
  std::snprintf(block, sizeof block, "%.4x%.4x", resource.translations.front().first,
                resource.translations.front().second);
  auto comments = resource.QueryString(block, "Comments");
  return comments && comments->find("Inno Setup") != std::string::npos;
}

bool CommentsNameInnoSetup(const std::string& path) {
  auto resource = ReadVersionResource(path);
  return resource && CommentsNameInnoSetup(*resource);
}

bool IsInnoSetupInstaller(const std::string& path, std::int64_t bufferSize) {
  // Zero and negative settings fall back to the default size.
  if (bufferSize < 1) bufferSize = kDefaultInnoDTCRBufferSize;
  try {
    if (HasExeExtension(path) && CommentsNameInnoSetup(path)) return true;
    return SignatureInFirstBytes(path, bufferSize);
  } catch (...) {
    return false;  // out of memory for a huge buffer setting, or a path the system rejects
  }
}

}  // namespace tavrix
