// The setup data version named by the 64-byte text in front of the setup headers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::inno {

constexpr std::uint32_t V(unsigned a, unsigned b, unsigned c, unsigned d = 0) {
  return (a << 24) | (b << 16) | (c << 8) | d;
}

struct SetupVersion {
  std::uint32_t value = 0;  // V(a, b, c, d): compares as the format changed
  bool unicode = false;
  std::string text;         // the header text without its zero padding

  unsigned Major() const { return value >> 24; }
  unsigned Minor() const { return (value >> 16) & 0xFF; }
  unsigned Patch() const { return (value >> 8) & 0xFF; }
  unsigned Build() const { return value & 0xFF; }
  // 5.5.7 -> 5507, as the version line prints it.
  int Number() const { return static_cast<int>(Major() * 1000 + Minor() * 100 + Patch()); }
  // "5.5.7" or "6.4.0.1".
  std::string Dotted() const;
  bool operator<(std::uint32_t other) const { return value < other; }
  bool operator>=(std::uint32_t other) const { return value >= other; }
  bool operator==(std::uint32_t other) const { return value == other; }
};

inline constexpr std::size_t kVersionTextSize = 64;
inline constexpr std::uint32_t kOldestReadable = V(2, 0, 0);
inline constexpr std::uint32_t kNewestKnown = V(7, 2, 0);

// Reads "Inno Setup Setup Data (5.5.7) (u)"; nothing when the text is not such a header.
std::optional<SetupVersion> ParseSetupVersion(std::string_view text);

}  // namespace tavrix::inno
