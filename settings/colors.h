// Colours in the settings file's #RRGGBB notation, and the two shading rules.
#pragma once
#include <string>
#include <string_view>

namespace tavrix {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The system colours a default may depend on, resolved by the windowing layer.
struct SystemColors {
  Rgb window{255, 255, 255};
  Rgb highlight{0, 120, 215};
  Rgb windowText{0, 0, 0};
};

std::string ColorToHex(Rgb color);  // "#RRGGBB", upper-case digits
// Seven characters with '#' first and hexadecimal digits after it; anything else gives
// the fallback.
Rgb HexToColor(std::string_view text, Rgb fallback);
// Each channel c loses c * percent / 100, rounded half away from zero.
Rgb DarkenColor(Rgb color, int percent);
// Each channel c gains (255 - c) * percent / 100, rounded half away from zero.
Rgb LightenColor(Rgb color, int percent);

}  // namespace tavrix
