// The default ANSI code page of a Windows language identifier, from the program's own table
// (Linux has no locale database keyed by these identifiers).
#pragma once
#include <cstdint>

namespace tavrix::platform {

// 0 when the language has no 8-bit code page of its own or is not in the table.
unsigned DefaultAnsiCodePage(std::uint32_t languageId);

}  // namespace tavrix::platform
