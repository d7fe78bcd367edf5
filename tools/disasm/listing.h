// The readable listing of a container: tables first, then every procedure's instructions.
#pragma once
#include <string>

#include "disasm/container.h"

namespace tavrix::disasm {

// Appends the listing to `out`. False, with the first reason, when some procedure's bytecode
// cannot be decoded; the listing then stops at that instruction and goes on with the next
// procedure, so everything readable is still shown.
bool WriteListing(const Container& c, std::string& out, std::string& reason);

}  // namespace tavrix::disasm
