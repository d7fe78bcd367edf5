// Finds the bytes of the version resource (RT_VERSION) in a PE file: DOS and PE headers,
// the section table and the three levels of the resource directory.
#pragma once
#include <optional>
#include <string>

#include "contents/byte_source.h"

namespace tavrix {

// The raw VS_VERSIONINFO bytes (at most 64 KiB), or nothing when the file is no PE file,
// has no version resource, or its headers point outside the file.
std::optional<std::string> FindVersionResourceData(ByteSource& file);

}  // namespace tavrix
