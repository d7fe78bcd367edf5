// The declaration of an imported function, read from the bytes the compiler stored for it.
#pragma once
#include <string>

#include "disasm/container.h"

namespace tavrix::disasm {

// One line for the import table: kind, parameter modes, DLL and calling convention where
// stored, e.g. "function MessageBoxW(in, in, in, in) external 'MessageBoxW@user32.dll' stdcall".
std::string ImportDeclaration(const Container& c, std::uint32_t proc);

}  // namespace tavrix::disasm
