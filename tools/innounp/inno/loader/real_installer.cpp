#include "innounp/inno/loader/real_installer.h"

#include "innounp/inno/stream/header_block.h"

namespace tavrix::inno {

RealInstaller OpenRealInstaller(const std::string& path) {
  RealInstaller result;
  result.path = path;
  InputFile file;
  int error = 0;
  if (!file.Open(path, error)) return result;
  const auto offsets = LocateSetupData(file);
  if (!offsets) return result;
  result.offsets = *offsets;
  std::string text = file.ReadAt(offsets->headers, kVersionTextSize);
  result.versionText = text.substr(0, text.find('\0'));
  result.failOffset = offsets->headers;
  auto version = ParseSetupVersion(text);
  if (!version || version->value < kOldestReadable) {
    result.status = OpenStatus::kUnsupported;
    return result;
  }
  const bool newer = version->value > kNewestKnown;
  if (newer) version->value = kNewestKnown;
  try {
    const HeaderBlock main = ReadHeaderBlock(file, offsets->headers + kVersionTextSize);
    result.failOffset = main.end;
    const HeaderBlock locations = ReadHeaderBlock(file, main.end);
    result.info = ParseSetupInfo(*version, main.bytes, locations.bytes);
    result.status = newer ? OpenStatus::kNewer : OpenStatus::kOk;
  } catch (const FormatError& e) {
    result.problem = e.what();
    result.status = newer ? OpenStatus::kUnsupported : OpenStatus::kDamaged;
  }
  return result;
}

}  // namespace tavrix::inno
