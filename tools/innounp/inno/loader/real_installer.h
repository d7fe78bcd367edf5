// Opening a real installer: locating its setup data and reading all its headers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "innounp/inno/loader/loader_offsets.h"
#include "innounp/inno/records/setup_info.h"

namespace tavrix::inno {

enum class OpenStatus {
  kNotReal,      // no real installer (or not readable): the caller tries other formats
  kUnsupported,  // a version text this reader cannot read
  kGuessed,      // an unknown version text: read as the nearest known layout that fits
  kDamaged,      // the headers do not read as the version's layout (a modified compiler?)
  kCorrupted,    // the headers fail their checksums or are cut short: a damaged copy
  kEncryptedHeaders,  // 6.5 and later: the setup headers themselves are encrypted
  kOk,
};

struct RealInstaller {
  OpenStatus status = OpenStatus::kNotReal;
  std::string path;
  std::string versionText;  // the raw 64-byte header text, trimmed
  std::uint64_t failOffset = 0;
  std::string problem;      // what failed, for kDamaged and kCorrupted
  LoaderOffsets offsets;
  SetupInfo info;
};

RealInstaller OpenRealInstaller(const std::string& path);

}  // namespace tavrix::inno
