/*
 * Turns colours into #RRGGBB text and back, and shades them by a percentage. Darkening and
 * lightening both take a share of a clamped channel through PercentOf, then clamp the result
 * again.
 */
#include "settings/colors.h"

#include <algorithm>
#include <cstdio>

namespace tavrix {

namespace {

// Gives -1 for any character that is not a hexadecimal digit, and HexToColor answers that with the
// fallback.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// amount * percent / 100 rounded half away from zero, for non-negative amounts.
int PercentOf(int amount, int percent) {
  long long scaled = static_cast<long long>(amount) * percent;
  // Example: 200 at 15 percent gives 3000, then 3050 / 100 = 30; 3 at 50 percent gives 150, then
  // 200 / 100 = 2, so 1.5 rounds up.
  long long q = (scaled >= 0 ? scaled + 50 : scaled - 50) / 100;
  return static_cast<int>(q);
}

int Clamp(int c) { return std::clamp(c, 0, 255); }

}  // namespace

std::string ColorToHex(Rgb color) {
  char buffer[8];
  // Clamping makes each channel print as exactly two digits, so '#', six digits and the terminator
  // fill the 8-byte buffer.
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", Clamp(color.r), Clamp(color.g),
                Clamp(color.b));
  return buffer;
}

Rgb HexToColor(std::string_view text, Rgb fallback) {
  if (text.size() != 7 || text.front() != '#') return fallback;
  int channel[3];
  for (int i = 0; i < 3; ++i) {
    int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return fallback;
    channel[i] = hi * 16 + lo;
  }
  return {channel[0], channel[1], channel[2]};
}

Rgb DarkenColor(Rgb color, int percent) {
  auto darken = [&](int c) { return Clamp(c - PercentOf(Clamp(c), percent)); };
  return {darken(color.r), darken(color.g), darken(color.b)};
}

Rgb LightenColor(Rgb color, int percent) {
  // Example: channel 100 lightened by 50 percent gains (155 * 50 + 50) / 100 = 78, giving 178.
  auto lighten = [&](int c) { return Clamp(c + PercentOf(255 - Clamp(c), percent)); };
  return {lighten(color.r), lighten(color.g), lighten(color.b)};
}

}  // namespace tavrix
