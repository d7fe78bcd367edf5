// The thumbnailer's command line as file managers give it: -s size input output.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tavrix::thumbnailer {

struct ThumbnailRequest {
  int size = 0;  // the longest side the picture may have, in pixels
  std::string input, output;
};

// Nothing for a line of another shape or a size outside 1 to 4096.
std::optional<ThumbnailRequest> ParseThumbnailArguments(const std::vector<std::string>& arguments);

}  // namespace tavrix::thumbnailer
