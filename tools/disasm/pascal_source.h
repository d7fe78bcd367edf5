// The whole container as Pascal source: declarations, then each script procedure rebuilt,
// with its bytecode listing beneath it as a comment when asked for.
#pragma once
#include <string>

#include "disasm/container.h"
#include "disasm/pascal_proc.h"

namespace tavrix::disasm {

// Appends the source to `out`. A procedure that cannot be rebuilt is shown by its listing,
// with a comment saying why. False, with the first reason, when some procedure's bytecode
// cannot be decoded.
bool WritePascal(const Container& c, const PascalOptions& options, bool withListing,
                 std::string& out, std::string& reason);

}  // namespace tavrix::disasm
