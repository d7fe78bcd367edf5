// Text for generated installers' files that compresses about as well as program files do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "real_format_writer.h"

namespace tavrix::bench {

// Words of a small vocabulary with numbers between them, the same for the same seed.
inline std::string FileText(std::uint32_t seed, std::size_t size) {
  static const char* const kWords[] = {"setup", "file", "data", "the", "window", "value", "install", "program",
                                       "0x3F", "return", "if", "else", "string", "buffer", "count", "error"};
  std::string s;
  s.reserve(size + 16);
  while (s.size() < size) {
    seed = seed * 1103515245u + 12345u;
    s += kWords[(seed >> 16) % 16];
    s += (seed >> 8) % 7 == 0 ? '\n' : ' ';
    if ((seed >> 4) % 5 == 0) s += std::to_string(seed % 100000);
  }
  s.resize(size);
  return s;
}

// The files of a generated installer: a hundred to a folder below {app}, each of this size.
inline std::vector<RealFormatFile> GeneratedFiles(int files, std::size_t fileSize) {
  std::vector<RealFormatFile> contents;
  for (int k = 0; k < files; ++k)
    contents.push_back({"{app}\\dir" + std::to_string(k / 100) + "\\file" + std::to_string(k) + ".txt",
                        FileText(static_cast<std::uint32_t>(k) + 1, fileSize)});
  return contents;
}

}  // namespace tavrix::bench
