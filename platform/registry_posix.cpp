#include "platform/registry.h"

namespace tavrix::platform {

// Linux has no registry: every {reg:...} constant takes its default.
std::optional<std::string> ReadRegistryString(const std::string&, const std::string&,
                                               const std::string&) {
  return std::nullopt;
}

}  // namespace tavrix::platform
