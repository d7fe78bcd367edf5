// FNV-1a, 32 bits: the hash in the names of generated menu items.
#pragma once
#include <cstdint>
#include <string_view>

namespace tavrix {

// The prime is a parameter because folder menu names use a random one for a second number.
inline std::uint32_t Fnv1a32(std::string_view text, std::uint32_t prime = 16777619u) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= prime;
  }
  return hash;
}

}  // namespace tavrix
