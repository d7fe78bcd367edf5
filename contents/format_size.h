// Byte counts as the list and the status bar show them, in four units.
#pragma once
#include <cstdint>
#include <string>

namespace tavrix {

enum class SizeUnit { Bytes = 0, KB = 1, MB = 2, Mixed = 3 };

// Two decimals, except that a first "<separator>00" is dropped, so whole numbers lose
// their decimals (1024 B, 2 MB, 1.50 KB). No thousands separator.
std::string FormatSize(std::uint64_t bytes, SizeUnit unit, char decimalSeparator = '.');

// Suffix of the Size column caption for a unit: " (B)", " (KB)", " (MB)" or "".
const char* SizeColumnSuffix(SizeUnit unit);

}  // namespace tavrix
