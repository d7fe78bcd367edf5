// Password check values and the keystream that encrypts file data in a package.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavrix::package {

// A salted, iterated hash of the password; the package keeps only such values.
std::uint64_t PasswordCheckValue(std::uint64_t salt, std::string_view password);
// The key from which each encrypted file's keystream is derived.
std::uint64_t PasswordKey(std::uint64_t salt, std::string_view password);

// XORs the keystream of one data item onto bytes that start at `position` in that item.
// Applying it twice restores the bytes; a wrong key yields garbage (caught by the checksum).
void ApplyKeystream(std::uint64_t key, std::uint32_t item, std::uint64_t position, char* bytes,
                    std::size_t size);

}  // namespace tavrix::package
