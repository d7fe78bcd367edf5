// Extraction (-x, -e) and testing (-t) of a real installer's selected entries: each
// chunk is decompressed once, its files cut out in order, decoded and checked.
#pragma once
#include <vector>

#include "innounp/console.h"
#include "innounp/own_extraction.h"
#include "innounp/inno/loader/real_installer.h"
#include "innounp/options.h"

namespace tavrix::innounp {

// Returns the exit code: 0 when every selected entry was written (or tested) intact.
int ExtractRealEntries(const inno::RealInstaller& installer, const std::vector<Selected>& selected,
                       const Options& options, Console& console);

}  // namespace tavrix::innounp
