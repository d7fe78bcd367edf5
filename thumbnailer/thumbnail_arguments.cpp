/*
 * Turns the four command-line words into a request, or nothing if any part is malformed.
 */
#include "thumbnailer/thumbnail_arguments.h"

#include "core/decimal_number.h"

namespace tavrix::thumbnailer {

namespace {
constexpr int kMaxSize = 4096;
}

std::optional<ThumbnailRequest> ParseThumbnailArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() != 4 || arguments[0] != "-s") return std::nullopt;
  const auto size = ParseDecimal(arguments[1]);
  // The range is checked before the cast to int, so 0 and 5000 both give nothing.
  if (!size || *size < 1 || *size > kMaxSize) return std::nullopt;
  if (arguments[2].empty() || arguments[3].empty()) return std::nullopt;
  return ThumbnailRequest{int(*size), arguments[2], arguments[3]};
}

}  // namespace tavrix::thumbnailer
