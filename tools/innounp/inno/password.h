// Installer passwords up to 6.3: the stored check hash and the per-chunk ARC4 key.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrix::inno {

enum class PasswordHash { kMd5, kSha1, kNewer };  // kNewer: 6.4's key derivation, not read here

struct PasswordCheck {
  PasswordHash kind = PasswordHash::kSha1;
  std::string hash;  // digest of "PasswordCheckHash" + salt + password
  std::string salt;  // 8 bytes
};

// The password's bytes as the installer hashes them: UTF-16LE in Unicode installers,
// otherwise the bytes as typed.
std::string PasswordBytes(std::string_view utf8, bool unicode);
bool PasswordMatches(const PasswordCheck& check, const std::string& passwordBytes);
// The ARC4 key of a chunk: the digest of its 8-byte salt and the password.
std::string ChunkKey(PasswordHash kind, std::string_view salt, const std::string& passwordBytes);

// The ARC4 stream cipher, with the first `discard` key-stream bytes dropped.
class Arc4 {
 public:
  Arc4(std::string_view key, std::size_t discard);
  void Crypt(char* data, std::size_t size);

 private:
  unsigned char s_[256];
  unsigned i_ = 0, j_ = 0;
};

}  // namespace tavrix::inno
