// The icon a Windows program shows for itself: the largest image of the first icon group
// in its resources, read with every size checked, as bytes an image reader takes.
#pragma once
#include <optional>
#include <string>

#include "contents/byte_source.h"

namespace tavrix {

struct PeIcon {
  enum class Format { Png, Ico };
  Format format = Format::Ico;
  std::string bytes;  // a PNG file, or a one-image .ico file around the bitmap
  int width = 0, height = 0;  // as the group names them (256 for the group's 0)
};

// Nothing when the file is no PE file, has no icon group, or the image is missing,
// damaged in its headers or larger than an icon can be.
std::optional<PeIcon> FindLargestIcon(ByteSource& file);
std::optional<PeIcon> ReadProgramIcon(const std::string& path);

}  // namespace tavrix
