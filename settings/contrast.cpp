#include "settings/contrast.h"

#include <algorithm>
#include <cmath>

namespace tavrix {

namespace {

double Linear(int channel) {
  const double c = std::clamp(channel, 0, 255) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgb colour) {
  return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(Rgb background) {
  return ContrastRatio(Rgb{255, 255, 255}, background) > ContrastRatio(Rgb{0, 0, 0}, background);
}

Rgb Blend(Rgb a, Rgb b, double share) {
  auto mix = [share](int x, int y) {
    return std::clamp(static_cast<int>(std::lround(x + (y - x) * share)), 0, 255);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

Rgb ReadableOn(Rgb colour, Rgb background, double ratio) {
  if (ContrastRatio(colour, background) >= ratio) return colour;
  const Rgb extreme = IsDark(background) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  // The contrast grows steadily on the way to the extreme: the least step that reaches
  // the ratio keeps the most of the colour.
  int low = 0, high = 256;  // in 256ths of the way
  while (low < high) {
    const int mid = (low + high) / 2;
    if (ContrastRatio(Blend(colour, extreme, mid / 256.0), background) >= ratio) high = mid;
    else low = mid + 1;
  }
  return Blend(colour, extreme, std::min(low, 256) / 256.0);
}

}  // namespace tavrix
