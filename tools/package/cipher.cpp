/*
 * Derives the package's password values and its XOR keystream from one 64-bit mixing step.
 * SaltedHash feeds a domain word and then the password into a salted state and mixes the result
 * 20000 more times. As a result, the check value and the key come from the same password but
 * differ by domain. ApplyKeystream derives a seed for each data item and draws eight keystream
 * bytes for each 8-byte word of that item.
 */
#include "package/cipher.h"

#include <cstring>

namespace tavrix::package {

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t SaltedHash(std::uint64_t salt, std::string_view domain, std::string_view password) {
  std::uint64_t h = 0xCBF29CE484222325ull ^ Mix(salt);
  auto feed = [&h](std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    // Mixing in each piece's length keeps the boundary between domain and password, so "ab" then
    // "c" differs from "a" then "bc".
    h = Mix(h ^ s.size());
  };
  feed(domain);
  feed(password);
  // Each round depends on the previous one, so every derivation costs 20000 mixes.
  for (int round = 0; round < 20000; ++round) h = Mix(h ^ salt ^ static_cast<std::uint64_t>(round));
  return h;
}

}  // namespace

std::uint64_t PasswordCheckValue(std::uint64_t salt, std::string_view password) {
  return SaltedHash(salt, "check", password);
}

std::uint64_t PasswordKey(std::uint64_t salt, std::string_view password) {
  return SaltedHash(salt, "key", password);
}

void ApplyKeystream(std::uint64_t key, std::uint32_t item, std::uint64_t position, char* bytes,
                    std::size_t size) {
  const std::uint64_t seed = Mix(key ^ (static_cast<std::uint64_t>(item) * 0xD6E8FEB86659FD93ull));
  std::size_t i = 0;
  while (i < size) {
    // Keystream bytes depend only on the absolute position: position 13 uses word 1 from byte 5,
    // so decrypting a range from any start gives the same bytes as decrypting the whole item.
    const std::uint64_t word = position / 8;
    const std::size_t skip = position % 8;
    const std::uint64_t stream = Mix(seed + word);
    unsigned char block[8];
    std::memcpy(block, &stream, 8);
    // Each step stops at the end of the word or of the buffer: from position 13 with 20 bytes, the
    // first step covers 3 bytes, then whole words follow.
    std::size_t n = 8 - skip;
    if (n > size - i) n = size - i;
    for (std::size_t k = 0; k < n; ++k) bytes[i + k] ^= static_cast<char>(block[skip + k]);
    i += n;
    position += n;
  }
}

}  // namespace tavrix::package
