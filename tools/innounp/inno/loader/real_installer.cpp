/*
 * Opens an installer and fills a RealInstaller step by step. It finds the setup data, reads the
 * version text at the headers offset, then reads the encryption header (6.5 and later) and the two
 * header blocks as the version frames them. It then parses them into SetupInfo. Status stays
 * kNotReal when the file cannot be opened or holds no setup data. Parse errors become statuses,
 * and failOffset names the last block start reached.
 */
#include "innounp/inno/loader/real_installer.h"

#include "innounp/inno/stream/header_block.h"

namespace tavrix::inno {

RealInstaller OpenRealInstaller(const std::string& path) {
  RealInstaller result;
  result.path = path;
  InputFile file;
  int error = 0;
  // The open error code is dropped; a failed open leaves the status at kNotReal.
  if (!file.Open(path, error)) return result;
  const auto offsets = LocateSetupData(file);
  if (!offsets) return result;
  result.offsets = *offsets;
  std::string text = file.ReadAt(offsets->headers, kVersionTextSize);
  // The text is cut at its first zero byte; with no zero, substr keeps it all.
  result.versionText = text.substr(0, text.find('\0'));
  result.failOffset = offsets->headers;
  auto version = ParseSetupVersion(text);
  if (!version || version->value < kOldestReadable) {
    result.status = OpenStatus::kUnsupported;
    return result;
  }
  // A version above the newest known is read with the newest known layout. If that read fails, it
  // is reported as kUnsupported instead of kCorrupted or kDamaged.
  const bool newer = version->value > kNewestKnown;
  if (newer) version->value = kNewestKnown;
  try {
    std::uint64_t blocks = offsets->headers + kVersionTextSize;
    std::optional<EncryptionHeader> encryption;
    if (version->value >= V(6, 5, 0)) {
      encryption = ReadEncryptionHeader(file.ReadAt(blocks, kEncryptionHeaderSize));
      if (!encryption) throw DamagedDataError("the encryption header fails its checksum");
      blocks += kEncryptionHeaderSize;
      if (encryption->use == EncryptionUse::kFull) {
        result.status = OpenStatus::kEncryptedHeaders;
        return result;
      }
    }
    const bool wide = version->value >= V(6, 7, 0);
    // Up to 4.1.5 the blocks are zlib streams, before 4.0.9 with a head of their own.
    const bool zlib = version->value < V(4, 1, 6), sizePair = version->value < V(4, 0, 9);
    auto readBlock = [&](std::uint64_t at) {
      return zlib ? ReadZlibHeaderBlock(file, at, sizePair) : ReadHeaderBlock(file, at, wide);
    };
    const HeaderBlock main = readBlock(blocks);
    // Once the first block reads, a failure can only lie in the second block, which starts here.
    result.failOffset = main.end;
    const HeaderBlock locations = readBlock(main.end);
    result.info = ParseSetupInfo(*version, main.bytes, locations.bytes, encryption ? &*encryption : nullptr);
    result.status = newer ? OpenStatus::kNewer : OpenStatus::kOk;
  } catch (const DamagedDataError& e) {
    result.problem = e.what();
    // The version is kept even though the headers failed, so the caller can still report it.
    result.info.version = *version;
    result.status = newer ? OpenStatus::kUnsupported : OpenStatus::kCorrupted;
  } catch (const FormatError& e) {
    result.problem = e.what();
    result.status = newer ? OpenStatus::kUnsupported : OpenStatus::kDamaged;
  }
  return result;
}

}  // namespace tavrix::inno
