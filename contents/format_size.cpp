/*
 * Turns byte counts into text, either in one fixed unit or, for Mixed, in a unit chosen by size,
 * using integer arithmetic throughout.
 */
#include "contents/format_size.h"


namespace tavrix {

namespace {

// bytes / divisor with two decimals, rounded half away from zero on the exact quotient
// (a double would turn 1152 / 1024 = 1.125 into "1.12"). ".00" is left out.
std::string TwoDecimals(std::uint64_t bytes, std::uint64_t divisor, const char* suffix, char decimalSeparator) {
  // A 128-bit product keeps bytes * 100 from overflowing for large counts. For 1152 / 1024 the
  // result is (115200 + 512) / 1024 = 113 hundredths, giving "1.13".
  const unsigned __int128 hundredths = (static_cast<unsigned __int128>(bytes) * 100 + divisor / 2) / divisor;
  const auto whole = static_cast<std::uint64_t>(hundredths / 100);
  const auto fraction = static_cast<unsigned>(hundredths % 100);
  std::string text = std::to_string(whole);
  if (fraction != 0) {
    text += decimalSeparator;
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
  }
  return text + suffix;
}

constexpr std::uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;

}  // namespace

std::string FormatSize(std::uint64_t bytes, SizeUnit unit, char decimalSeparator) {
  switch (unit) {
    // A divisor of 1 leaves no fraction, so the Bytes unit always prints a whole number.
    case SizeUnit::Bytes: return TwoDecimals(bytes, 1, "", decimalSeparator);
    case SizeUnit::KB: return TwoDecimals(bytes, kKB, "", decimalSeparator);
    case SizeUnit::MB: return TwoDecimals(bytes, kMB, "", decimalSeparator);
    case SizeUnit::Mixed: break;
  }
  // The limits are strict: exactly 1024 gives "1024 B", 1025 gives "1 KB", and exactly 1 MB gives
  // "1024 KB".
  if (bytes > kGB) return TwoDecimals(bytes, kGB, " GB", decimalSeparator);
  if (bytes > kMB) return TwoDecimals(bytes, kMB, " MB", decimalSeparator);
  if (bytes <= kKB) return TwoDecimals(bytes, 1, " B", decimalSeparator);
  return TwoDecimals(bytes, kKB, " KB", decimalSeparator);
}

const char* SizeColumnSuffix(SizeUnit unit) {
  switch (unit) {
    case SizeUnit::Bytes: return " (B)";
    case SizeUnit::KB: return " (KB)";
    case SizeUnit::MB: return " (MB)";
    case SizeUnit::Mixed: return "";
  }
  // Reached only for a value outside the enum.
  return "";
}

}  // namespace tavrix
