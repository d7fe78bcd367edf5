// Finding one RCDATA resource of a Windows executable by its numeric name.
#pragma once
#include <cstdint>
#include <optional>

#include "innounp/inno/stream/input_file.h"

namespace tavrix::inno {

struct ResourceSpan {
  std::uint64_t offset = 0;  // in the file
  std::uint32_t size = 0;
};

// The first language's data of RT_RCDATA resource `id`; nothing when the file is no
// executable, has no such resource or the resource points outside the file.
std::optional<ResourceSpan> FindRcData(const InputFile& file, std::uint32_t id);

}  // namespace tavrix::inno
