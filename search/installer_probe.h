// The installer test of the search: the same answer as IsInnoSetupInstaller, with the
// file opened once and every byte read at most once.
#pragma once
#include <cstdint>
#include <string>

#include "contents/installer_identification.h"

namespace tavrix {

// Reads the first min(size, bufferSize) bytes in one read; the version resource of an
// ".exe" is looked up in those bytes and, only where it lies further on, in the file.
// Never throws; a file that cannot be opened or read is no installer.
bool ProbeInstaller(const std::string& path, std::int64_t bufferSize = kDefaultInnoDTCRBufferSize);

}  // namespace tavrix
