// How readable a colour is on another: the relative luminance and contrast ratio of the
// accessibility guidelines, and the nearest colour that reaches a given ratio.
#pragma once
#include "settings/colors.h"

namespace tavrix {

// The ratio text needs on its background to stay readable for most eyes.
constexpr double kReadableContrast = 4.5;

// 0 for black to 1 for white, from the sRGB channels made linear.
double RelativeLuminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours up to 21 for black on white.
double ContrastRatio(Rgb a, Rgb b);
// True when white text would read better on the colour than black text.
bool IsDark(Rgb background);
// The colour itself when it reaches the ratio on the background; otherwise the colour
// blended just far enough toward white (on a dark background) or black (on a light one).
// Every background has an extreme that reaches 4.5, so the result always does.
Rgb ReadableOn(Rgb colour, Rgb background, double ratio = kReadableContrast);
// a blended toward b by share (0 keeps a, 1 gives b), channels rounded.
Rgb Blend(Rgb a, Rgb b, double share);

}  // namespace tavrix
