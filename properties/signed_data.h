// The PKCS#7 SignedData of an Authenticode signature and the SpcIndirectDataContent it
// signs: which digest algorithm was used and the image digest the signer vouched for.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/pkcs7.h>

namespace tavrix {

struct Pkcs7Free {
  void operator()(PKCS7* p) const { PKCS7_free(p); }
};

struct AuthenticodeSignature {
  std::unique_ptr<PKCS7, Pkcs7Free> pkcs7;
  // The bytes the signer's message digest covers: the SpcIndirectDataContent's value,
  // without its own tag and length.
  std::string signedContent;
  const EVP_MD* digestAlgorithm = nullptr;
  std::string imageDigest;
};

// Nothing when the bytes are no single-signer SignedData around a PE image digest.
std::optional<AuthenticodeSignature> ParseAuthenticodeSignature(std::string_view der);

}  // namespace tavrix
