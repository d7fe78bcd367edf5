// Reading one string value from the system registry, for {reg:...} constants.
#pragma once
#include <optional>
#include <string>

namespace tavrix::platform {

// rootKey is a full root name ("HKEY_LOCAL_MACHINE"), subkey may begin with a backslash.
// Nothing when the key or value does not exist, or the host has no registry (Linux).
std::optional<std::string> ReadRegistryString(const std::string& rootKey, const std::string& subkey,
                                               const std::string& valueName);

}  // namespace tavrix::platform
