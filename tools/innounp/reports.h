// The texts of the commands that only report: help, listing, encrypted files.
#pragma once
#include <vector>

#include "innounp/catalogue.h"
#include "innounp/console.h"
#include "innounp/own_extraction.h"

namespace tavrix::innounp {

void PrintHelp(Console& console);
void PrintListing(const std::vector<Selected>& selected, Console& console);
void PrintEncrypted(const std::vector<Selected>& selected, Console& console);

}  // namespace tavrix::innounp
