// MurmurHash2 (32-bit) of a whole file, to tell whether two extracted files are the same.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrix {

inline constexpr std::uint32_t kMurmurSeed = 0x9747B28C;

// The published algorithm over bytes held in memory.
std::uint32_t MurmurHash2(std::string_view bytes, std::uint32_t seed = kMurmurSeed);

// The same over an open file read from its start to its end; nothing on a read error.
std::optional<std::uint32_t> MurmurHash2OfFile(int fd, std::uint32_t seed = kMurmurSeed);

}  // namespace tavrix
