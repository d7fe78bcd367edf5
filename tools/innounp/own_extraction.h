// Extraction (-x) and testing (-t) of the selected entries of the project's own package format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "innounp/catalogue.h"
#include "innounp/console.h"
#include "innounp/options.h"
#include "package/package_format.h"

namespace tavrix::innounp {

struct Selected {
  const Item* item;
  std::string below;  // the path below the -c folder
};

// Returns the exit code: 0 when every selected entry was written (or tested) intact.
int ExtractEntries(const package::Package& package, const std::string& installer,
                   std::uint64_t packageStart, const std::vector<Selected>& selected,
                   const Options& options, Console& console);

}  // namespace tavrix::innounp
