#include "contents/format_size.h"

#include <cstdio>

namespace tavrix {

namespace {

std::string TwoDecimals(double value, const char* suffix, char decimalSeparator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f%s", value, suffix);
  std::string text(buffer);
  auto point = text.find('.');
  if (point != std::string::npos) {
    if (text.compare(point + 1, 2, "00") == 0) {
      text.erase(point, 3);
    } else {
      text[point] = decimalSeparator;
    }
  }
  return text;
}

}  // namespace

std::string FormatSize(std::uint64_t bytes, SizeUnit unit, char decimalSeparator) {
  const double n = static_cast<double>(bytes);
  switch (unit) {
    case SizeUnit::Bytes: return TwoDecimals(n, "", decimalSeparator);
    case SizeUnit::KB: return TwoDecimals(n / 1024.0, "", decimalSeparator);
    case SizeUnit::MB: return TwoDecimals(n / 1048576.0, "", decimalSeparator);
    case SizeUnit::Mixed: break;
  }
  if (bytes > 1073741824ull) return TwoDecimals(n / 1073741824.0, " GB", decimalSeparator);
  if (bytes > 1048576ull) return TwoDecimals(n / 1048576.0, " MB", decimalSeparator);
  if (bytes <= 1024ull) return TwoDecimals(n, " B", decimalSeparator);
  return TwoDecimals(n / 1024.0, " KB", decimalSeparator);
}

const char* SizeColumnSuffix(SizeUnit unit) {
  switch (unit) {
    case SizeUnit::Bytes: return " (B)";
    case SizeUnit::KB: return " (KB)";
    case SizeUnit::MB: return " (MB)";
    case SizeUnit::Mixed: return "";
  }
  return "";
}

}  // namespace tavrix
