// The setup program inside a real installer: the loader unpacks it to run the setup, and
// the setup installs it as the uninstaller (listed as embedded\uninstall.exe).
#pragma once
#include <optional>
#include <string>

#include "innounp/inno/stream/input_file.h"
#include "innounp/inno/loader/loader_offsets.h"
#include "innounp/inno/records/setup_version.h"

namespace tavrix::inno {

// Decodes the program's compressed block and undoes the call-instruction transform.
// Nothing when there is none, or when the block is damaged or fails its CRC-32.
std::optional<std::string> ReadSetupProgram(const InputFile& file, const LoaderOffsets& offsets,
                                            const SetupVersion& version);

}  // namespace tavrix::inno
