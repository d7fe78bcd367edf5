#include "contents/version_resource.h"

// Placeholder until the PE reader lands: no file has a version resource.
namespace tavrix {

std::optional<std::string> VersionResource::QueryString(std::string_view, std::string_view) const {
  return std::nullopt;
}

std::optional<VersionResource> ReadVersionResource(const std::string&) { return std::nullopt; }
std::optional<VersionResource> ParseVersionResource(std::string_view) { return std::nullopt; }

}  // namespace tavrix
