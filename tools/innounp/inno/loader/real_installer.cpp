#include "innounp/inno/loader/real_installer.h"

#include "innounp/inno/loader/setup_blocks.h"
#include "innounp/inno/loader/unknown_layout.h"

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
  if (version && version->value < kOldestReadable) {
    result.status = OpenStatus::kUnsupported;
    return result;
  }
  const std::uint64_t blocksAt = offsets->headers + kVersionTextSize;
  if (!version || version->value > kNewestKnown) {
    UnknownLayoutRead guessed = ReadUnknownLayout(file, blocksAt, result.versionText);
    if (guessed.encryptedHeaders) {
      result.status = OpenStatus::kEncryptedHeaders;
    } else if (guessed.info) {
      result.info = std::move(*guessed.info);
      result.status = OpenStatus::kGuessed;
    } else {
      result.problem = "no known layout fits the setup data";
      result.status = OpenStatus::kDamaged;
    }
    return result;
  }
  try {
    const SetupBlocks blocks = ReadSetupBlocks(file, blocksAt, version->value, result.failOffset);
    if (blocks.encryptedHeaders) {
      result.status = OpenStatus::kEncryptedHeaders;
      return result;
    }
    result.info = ParseSetupInfo(*version, blocks.main.bytes, blocks.locations.bytes,
                                 blocks.encryption ? &*blocks.encryption : nullptr);
    result.status = OpenStatus::kOk;
  } catch (const DamagedDataError& e) {
    result.problem = e.what();
    result.info.version = *version;
    result.status = OpenStatus::kCorrupted;
  } catch (const FormatError& e) {
    result.problem = e.what();
    result.status = OpenStatus::kDamaged;
  }
  return result;
}

}  // namespace tavrix::inno
