/*
 * Builds the font dialog's face and size lists and picks the entries to select, with no window
 * involved; both lists are sorted and freed of repeats first, so the choosers search exactly what
 * the dialog shows.
 */
#include "viewer/font_choice.h"

#include <algorithm>

#include "core/ascii_text.h"

namespace tavrix {

std::vector<std::string> FixedPitchFaces(const std::vector<FontFamily>& families) {
  std::vector<std::string> faces;
  for (const FontFamily& family : families)
    if (family.fixedPitch) faces.push_back(family.name);
  std::sort(faces.begin(), faces.end());
  // std::unique drops only adjacent repeats, which the sort has made adjacent; names differing
  // only in letter case both stay.
  faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
  return faces;
}

std::vector<int> FaceSizes(bool scalable, const std::vector<int>& bitmapSizes) {
  if (scalable) return {7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24};
  std::vector<int> sizes;
  for (int size : bitmapSizes)
    if (size > 0) sizes.push_back(size);
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

std::string ChooseFace(const std::vector<std::string>& faces, const std::string& current) {
  // The current face is tried against every listed face before "Courier New" is, so a listed
  // current face wins wherever it stands.
  for (const std::string& wanted : {current, std::string("Courier New")})
    for (const std::string& face : faces)
      if (EqualsNoCase(face, wanted)) return face;
  return faces.empty() ? std::string() : faces.front();
}

int ChooseSizeIndex(const std::vector<int>& sizes, int remembered) {
  auto it = std::find(sizes.begin(), sizes.end(), remembered);
  // An unlisted size gives index 0, even for an empty list where 0 names no entry.
  return it == sizes.end() ? 0 : static_cast<int>(it - sizes.begin());
}

}  // namespace tavrix
