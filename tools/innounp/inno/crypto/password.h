// Installer passwords: the check stored in the setup header and the keys of encrypted
// chunks. Up to 6.3 a salted MD5 or SHA-1 check and per-chunk ARC4 keys; from 6.4 a key
// derived once with PBKDF2-SHA256 and XChaCha20 with a nonce per chunk.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrix::inno {

enum class PasswordHash { kMd5, kSha1, kPbkdf2Sha256 };

struct PasswordCheck {
  PasswordHash kind = PasswordHash::kSha1;
  // Up to 6.3:
  std::string hash;  // digest of "PasswordCheckHash" + salt + password
  std::string salt;  // 8 bytes
  // From 6.4:
  std::uint32_t test = 0;        // the first four key-stream bytes of the check nonce
  std::string keySalt;           // 16 bytes
  std::int32_t iterations = 0;   // as stored; see DeriveSecret for the accepted range
  std::string baseNonce;         // 24 bytes
};

// What decrypts the chunks once the password is known: up to 6.3 the password's bytes
// (each chunk salts its own key), from 6.4 the derived 32-byte key and the base nonce.
struct ChunkSecret {
  PasswordHash kind = PasswordHash::kSha1;
  std::string bytes;
  std::string baseNonce;
};

// The most PBKDF2 iterations honoured: far above the compiler's default of 200,000, low
// enough that a crafted count cannot keep the unpacker busy for hours.
inline constexpr std::int32_t kMostIterations = 20'000'000;

// The password's bytes as the installer hashes them: UTF-16LE in Unicode installers,
// otherwise in the installer's code page (the text as typed where that lacks a character).
std::string PasswordBytes(std::string_view utf8, bool unicode, std::uint32_t codepage = 1252);
// Nothing when the stored key derivation is out of range (a damaged header). For 6.4
// this runs the key derivation: call it once per password.
std::optional<ChunkSecret> DeriveSecret(const PasswordCheck& check, const std::string& passwordBytes);
bool SecretMatches(const PasswordCheck& check, const ChunkSecret& secret);
bool PasswordMatches(const PasswordCheck& check, const std::string& passwordBytes);

// The ARC4 key of a chunk up to 6.3: the digest of its 8-byte salt and the password.
std::string ChunkKey(PasswordHash kind, std::string_view salt, const std::string& passwordBytes);
// The XChaCha20 nonce of the chunk at `chunkOffset` of slice `firstSlice` (6.4).
std::string ChunkNonce(std::string_view baseNonce, std::uint32_t chunkOffset, std::uint32_t firstSlice);
// From 6.5.2 the offset is stored with 64 bits (`wideOffset`).
std::string ChunkNonce(std::string_view baseNonce, std::uint64_t chunkOffset, std::uint32_t firstSlice,
                       bool wideOffset);

// A stream cipher over a chunk's stored bytes.
class ChunkCipher {
 public:
  virtual ~ChunkCipher() = default;
  virtual void Crypt(char* data, std::size_t size) = 0;
};

// The ARC4 stream cipher, with the first `discard` key-stream bytes dropped.
class Arc4 : public ChunkCipher {
 public:
  Arc4(std::string_view key, std::size_t discard);
  void Crypt(char* data, std::size_t size) override;

 private:
  unsigned char s_[256];
  unsigned i_ = 0, j_ = 0;
};

}  // namespace tavrix::inno
