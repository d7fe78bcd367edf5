// The encryption header that follows the version text from 6.5 on: whether files (or the
// setup headers too) are encrypted, and the key derivation and password test.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "innounp/inno/crypto/password.h"

namespace tavrix::inno {

enum class EncryptionUse { kNone, kFiles, kFull };

struct EncryptionHeader {
  EncryptionUse use = EncryptionUse::kNone;
  PasswordCheck check;
};

// A CRC-32, then the 49-byte record: use, 16-byte salt, iterations, 24-byte nonce, test.
inline constexpr std::size_t kEncryptionHeaderSize = 4 + 49;

// Nothing when the checksum fails or a value is out of range.
std::optional<EncryptionHeader> ReadEncryptionHeader(const std::string& stored);

}  // namespace tavrix::inno
