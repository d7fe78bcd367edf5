// The font dialog's lists and choices that need no window.
#pragma once
#include <string>
#include <vector>

namespace tavrix {

struct FontFamily {
  std::string name;
  bool fixedPitch = false;
};

// The fixed-pitch families, sorted, each listed once.
std::vector<std::string> FixedPitchFaces(const std::vector<FontFamily>& families);
// The sizes a face offers: the fixed list 7 to 24 for a scalable face, otherwise its own
// sizes ascending without repeats.
std::vector<int> FaceSizes(bool scalable, const std::vector<int>& bitmapSizes);

// The face to select: the current one (letter case ignored), else "Courier New", else the
// first; empty for an empty list.
std::string ChooseFace(const std::vector<std::string>& faces, const std::string& current);
// The index of the size to select: the remembered size when listed, else 0.
int ChooseSizeIndex(const std::vector<int>& sizes, int remembered);

}  // namespace tavrix
