// The texts of the commands that only report: help, details, listing, encrypted files.
#pragma once
#include <vector>

#include "innounp/catalogue.h"
#include "innounp/console.h"
#include "innounp/extractor.h"
#include "package/package_format.h"

namespace tavrix::innounp {

void PrintHelp(Console& console);
void PrintDetails(const package::Package& package, bool embedded, Console& console);
void PrintListing(const std::vector<Selected>& selected, Console& console);
void PrintEncrypted(const std::vector<Selected>& selected, Console& console);

}  // namespace tavrix::innounp
