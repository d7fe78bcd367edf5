// XChaCha20: HChaCha20 turns a 32-byte key and the first 16 of 24 nonce bytes into a
// subkey; ChaCha20 with that subkey, a 64-bit block counter from 0 and the last 8 nonce
// bytes then gives the key stream.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace tavrix::inno {

// `key`: 32 bytes, `nonce`: 16 bytes.
std::array<unsigned char, 32> HChaCha20(std::string_view key, std::string_view nonce);

class XChaCha20 {
 public:
  // `key`: 32 bytes, `nonce`: 24 bytes (other sizes are the caller's fault: checked).
  XChaCha20(std::string_view key, std::string_view nonce);
  ~XChaCha20();
  XChaCha20(const XChaCha20&) = delete;
  XChaCha20& operator=(const XChaCha20&) = delete;

  // XORs the next key-stream bytes into `data` (encrypting and decrypting alike).
  void Crypt(char* data, std::size_t size);

 private:
  EVP_CIPHER_CTX* ctx_;
};

}  // namespace tavrix::inno
