/*
 * Computes the digest recorded for a stored file, incrementally over its bytes, returning it raw.
 * State holds both a zlib running sum and an OpenSSL digest context. The constructor initialises
 * both, using MD5 for the context when the kind is CRC-32 or Adler-32. Update and Finish then use
 * only the one the kind selects. Finish must come last, once.
 */
#include "innounp/inno/crypto/checksum.h"

#include <algorithm>
#include <openssl/evp.h>
#include <zlib.h>

namespace tavrix::inno {

struct FileChecksum::State {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ChecksumKind kind = ChecksumKind::kMd5;
  uLong sum = 0;  // CRC-32 or Adler-32
  ~State() { EVP_MD_CTX_free(ctx); }
};

FileChecksum::FileChecksum(ChecksumKind kind) : state_(std::make_unique<State>()) {
  state_->kind = kind;
  // The zlib calls with no data give each sum's starting value, so the first Update continues from
  // the proper seed.
  state_->sum = kind == ChecksumKind::kAdler32 ? adler32(0, nullptr, 0) : crc32(0, nullptr, 0);
  const EVP_MD* md = kind == ChecksumKind::kSha256 ? EVP_sha256()
                     : kind == ChecksumKind::kSha1 ? EVP_sha1()
                                                   : EVP_md5();
  EVP_DigestInit_ex(state_->ctx, md, nullptr);
}

FileChecksum::~FileChecksum() = default;

void FileChecksum::Update(std::string_view bytes) {
  if (state_->kind == ChecksumKind::kCrc32 || state_->kind == ChecksumKind::kAdler32) {
    // zlib takes at most 4 GiB a call.
    for (std::size_t at = 0; at < bytes.size(); at += 1u << 30) {
      const auto* p = reinterpret_cast<const Bytef*>(bytes.data() + at);
      // Slices of 1 GiB keep each length within uInt. For example, 2.5 GiB is fed as 1 GiB, 1 GiB,
      // then 0.5 GiB.
      const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, 1u << 30));
      state_->sum = state_->kind == ChecksumKind::kCrc32 ? crc32(state_->sum, p, n) : adler32(state_->sum, p, n);
    }
    return;
  }
  EVP_DigestUpdate(state_->ctx, bytes.data(), bytes.size());
}

std::string FileChecksum::Finish() {
  if (state_->kind == ChecksumKind::kCrc32 || state_->kind == ChecksumKind::kAdler32) {
    std::string le(4, '\0');
    // The 32-bit sum is written low byte first: 0x12345678 becomes the bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i) le[i] = static_cast<char>(state_->sum >> (8 * i) & 0xFF);
    return le;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_DigestFinal_ex(state_->ctx, digest, &size);
  return std::string(reinterpret_cast<char*>(digest), size);
}

}  // namespace tavrix::inno
