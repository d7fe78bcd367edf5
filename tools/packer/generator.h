// Large generated packages for benchmarks: many files in many folders, made on the fly.
#pragma once
#include <cstdint>
#include <string>

#include "package/package_writer.h"

namespace tavrix::packer {

struct GenerateOptions {
  std::uint32_t files = 100000;
  std::uint32_t folders = 5000;
  std::uint64_t averageSize = 2048;  // bytes; sizes vary from 0 to twice this
  std::uint32_t slices = 0;
  bool exe = true;
  bool destNames = false;  // each [Files] entry renamed by a DestName ("renamed<n>.dat")
};

package::WriteSpec GenerateSpec(const GenerateOptions& options);

}  // namespace tavrix::packer
