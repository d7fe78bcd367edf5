// Windows programs with icons for the tests: bitmap icon images, icon groups, and a PE file
// carrying them the way compilers store them (group RT_GROUP_ICON named "MAINICON",
// images RT_ICON by number).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/pe_builder.h"

namespace tavrix::testing {

// A bitmap icon image as RT_ICON holds it: BITMAPINFOHEADER (height doubled for the
// mask), 32-bit pixels of one colour, then the all-clear mask.
inline std::string BitmapIconImage(int size, std::uint32_t argb = 0xFF2080C0u) {
  using namespace pe_detail;
  std::string image;
  PutU32(image, 40);
  PutU32(image, std::uint32_t(size));
  PutU32(image, std::uint32_t(size * 2));
  PutU16(image, 1);
  PutU16(image, 32);
  image += std::string(24, '\0');
  for (int i = 0; i < size * size; ++i) PutU32(image, argb);
  const int maskRow = ((size + 31) / 32) * 4;
  image += std::string(std::size_t(maskRow * size), '\0');
  return image;
}

struct IconImage {
  int size;  // 256 is stored as 0
  std::uint16_t bits;
  std::uint16_t id;
  std::string data;
  std::uint32_t declaredBytes = 0;  // 0: the data's own size
};

inline std::string IconGroup(const std::vector<IconImage>& images, int declaredCount = -1) {
  using namespace pe_detail;
  std::string group;
  PutU16(group, 0);
  PutU16(group, 1);
  PutU16(group, std::uint16_t(declaredCount < 0 ? int(images.size()) : declaredCount));
  for (const auto& image : images) {
    group += char(image.size & 0xFF);
    group += char(image.size & 0xFF);
    group += '\0';
    group += '\0';
    PutU16(group, 1);
    PutU16(group, image.bits);
    PutU32(group, image.declaredBytes ? image.declaredBytes : std::uint32_t(image.data.size()));
    PutU16(group, image.id);
  }
  return group;
}

constexpr std::uint32_t kRtIcon = 3, kRtGroupIcon = 14;

// A program whose icon group lists the images; each image is stored unless skip says so.
inline std::string BuildPeWithIcons(const std::vector<IconImage>& images, int declaredCount = -1,
                                    const std::vector<std::uint16_t>& skip = {}) {
  std::vector<PeResource> resources;
  for (const auto& image : images)
    if (std::find(skip.begin(), skip.end(), image.id) == skip.end())
      resources.push_back({kRtIcon, image.id, image.data, ""});
  resources.push_back({kRtGroupIcon, 0, IconGroup(images, declaredCount), "MAINICON"});
  return BuildPeWithResources(resources);
}

}  // namespace tavrix::testing
