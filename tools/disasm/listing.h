// The readable listing of a container: tables first, then every procedure's instructions.
#pragma once
#include <string>

#include "disasm/container.h"

namespace tavrix::disasm {

// Appends the listing to `out`. False, with the first reason, when some procedure's bytecode
// cannot be decoded; the listing then stops at that instruction and goes on with the next
// procedure, so everything readable is still shown.
bool WriteListing(const Container& c, std::string& out, std::string& reason);

// Its parts: the summary and tables, and one script procedure's instructions (false with the
// reason when its bytecode stops being decodable).
void WriteTables(const Container& c, std::string& out);
bool WriteProcListing(const Container& c, std::uint32_t proc, std::string& out,
                      std::string& reason);

// The installer's event functions, by the upper-case names the compiler stores.
bool IsEventFunction(const std::string& name);

}  // namespace tavrix::disasm
