// The cheap test whether a file looks like an Inno Setup installer: its version
// resource's Comments, or the setup-data signature near the start of the file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "contents/version_resource.h"

namespace tavrix {

constexpr std::int64_t kDefaultInnoDTCRBufferSize = 165000;

// True when the file's first translation has a Comments string containing "Inno Setup".
bool CommentsNameInnoSetup(const std::string& path);

// The same test on a version resource already read.
bool CommentsNameInnoSetup(const VersionResource& resource);
// True when the bytes hold the setup-data signature "Inno Setup Setup".
bool HoldsSetupSignature(std::string_view bytes);

// An ".exe" recognised by CommentsNameInnoSetup, or any file whose first
// min(size, bufferSize) bytes hold "Inno Setup Setup". bufferSize is the setting
// InnoDTCRBufferSize; values below 1 mean the default. Never throws; any failure to
// open or read gives false.
bool IsInnoSetupInstaller(const std::string& path,
                          std::int64_t bufferSize = kDefaultInnoDTCRBufferSize);

}  // namespace tavrix
