// Reads a whole file into memory as bytes; nothing when it cannot be opened or read.
#pragma once
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tavrix {

inline std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

}  // namespace tavrix
