#include "innounp/inno/crypto/checksum.h"

#include <openssl/evp.h>

namespace tavrix::inno {

struct FileChecksum::State {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~State() { EVP_MD_CTX_free(ctx); }
};

FileChecksum::FileChecksum(ChecksumKind kind) : state_(std::make_unique<State>()) {
  const EVP_MD* md = kind == ChecksumKind::kSha256 ? EVP_sha256()
                     : kind == ChecksumKind::kSha1 ? EVP_sha1()
                                                   : EVP_md5();
  EVP_DigestInit_ex(state_->ctx, md, nullptr);
}

FileChecksum::~FileChecksum() = default;

void FileChecksum::Update(std::string_view bytes) {
  EVP_DigestUpdate(state_->ctx, bytes.data(), bytes.size());
}

std::string FileChecksum::Finish() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_DigestFinal_ex(state_->ctx, digest, &size);
  return std::string(reinterpret_cast<char*>(digest), size);
}

}  // namespace tavrix::inno
