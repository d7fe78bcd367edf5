// Whether a path names an existing regular file (following links); never throws.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace tavrix {

inline bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace tavrix
