/*
 * Checks an Authenticode signature in stages with OpenSSL. The certificate table is located and
 * its placement checked, the PKCS#7 blob is parsed, and the image digest is recomputed and
 * compared. Then the signer's signature and key usage are checked, and the chain is verified
 * against a store of trust anchors. Each stage maps its failure to one trust code, and later
 * stages run only when earlier ones pass. OpenSSL objects are held in unique_ptr aliases with
 * matching free functions, and the OpenSSL error queue is cleared after steps that may leave
 * entries in it.
 */
#include "properties/file_trust.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "properties/certificate_table.h"
#include "properties/image_digest.h"
#include "properties/signed_data.h"
#include "properties/signing_time.h"

namespace tavrix {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// PKCS7_get0_signers returns a new stack of borrowed certificates, so only the stack is freed, not
// its members.
void FreeCertificateList(STACK_OF(X509) * list) { sk_X509_free(list); }
void FreeUsage(EXTENDED_KEY_USAGE* usage) { EXTENDED_KEY_USAGE_free(usage); }
using CertificateListPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), FreeCertificateList>>;
using UsagePtr = std::unique_ptr<EXTENDED_KEY_USAGE, Deleter<EXTENDED_KEY_USAGE, FreeUsage>>;

StorePtr OpenStore(const TrustAnchors& anchors) {
  StorePtr store(X509_STORE_new());
  if (!store) return store;
  // Named anchors replace the system defaults rather than adding to them; load failures are not
  // checked here.
  if (anchors.caFile.empty() && anchors.caFolder.empty()) {
    X509_STORE_set_default_paths(store.get());
  } else {
    if (!anchors.caFile.empty()) X509_STORE_load_file(store.get(), anchors.caFile.c_str());
    if (!anchors.caFolder.empty()) X509_STORE_load_path(store.get(), anchors.caFolder.c_str());
  }
  ERR_clear_error();  // a missing default file is no failure of the check
  return store;
}

// The signer's signature over the indirect data, by the certificate the signature names.
bool SignatureVerifies(const AuthenticodeSignature& signature) {
  BioPtr content(BIO_new_mem_buf(signature.signedContent.data(), int(signature.signedContent.size())));
  if (!content) return false;
  // PKCS7_NOVERIFY skips the signer certificate's chain check, which CheckChain does with its own
  // store and time; PKCS7_BINARY keeps the content bytes untranslated.
  return PKCS7_verify(signature.pkcs7.get(), nullptr, nullptr, content.get(), nullptr,
                      PKCS7_NOVERIFY | PKCS7_BINARY) == 1;
}

// A certificate restricted to other uses than code signing may not sign code.
bool AllowsCodeSigning(X509* certificate) {
  UsagePtr usage(static_cast<EXTENDED_KEY_USAGE*>(
      X509_get_ext_d2i(certificate, NID_ext_key_usage, nullptr, nullptr)));
  // No extended-key-usage extension means no restriction.
  if (!usage) return true;
  for (int i = 0; i < sk_ASN1_OBJECT_num(usage.get()); ++i) {
    const int nid = OBJ_obj2nid(sk_ASN1_OBJECT_value(usage.get(), i));
    if (nid == NID_code_sign || nid == NID_anyExtendedKeyUsage) return true;
  }
  return false;
}

// Maps an OpenSSL verification error to the nearest trust code; validity-period errors become
// kExpired.
std::int32_t ChainCode(int error) {
  switch (error) {
    case X509_V_OK:
      return trust::kTrusted;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return trust::kExpired;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
      return trust::kUntrustedRoot;
    case X509_V_ERR_CERT_REJECTED:
      return trust::kExplicitDistrust;
    case X509_V_ERR_INVALID_PURPOSE:
      return trust::kWrongUsage;
    default:
      // Any other verification error counts as a chaining failure.
      return trust::kChaining;
  }
}

// A certificate with the lifetime-signing usage (1.3.6.1.4.1.311.10.3.13) is valid only
// while it lasts, whatever the timestamp says.
bool HasLifetimeSigningUsage(X509* certificate) {
  UsagePtr usage(static_cast<EXTENDED_KEY_USAGE*>(
      X509_get_ext_d2i(certificate, NID_ext_key_usage, nullptr, nullptr)));
  // With the numeric flag, OBJ_obj2txt writes the dotted form; a longer OID is truncated to the
  // buffer and will not match.
  char text[64];
  for (int i = 0; usage && i < sk_ASN1_OBJECT_num(usage.get()); ++i) {
    OBJ_obj2txt(text, sizeof text, sk_ASN1_OBJECT_value(usage.get(), i), 1);
    if (std::string_view(text) == "1.3.6.1.4.1.311.10.3.13") return true;
  }
  return false;
}

std::int32_t CheckChain(const AuthenticodeSignature& signature, X509* signer, bool lifetimeSigning,
                        const TrustAnchors& anchors) {
  StorePtr store = OpenStore(anchors);
  StoreContextPtr context(X509_STORE_CTX_new());
  // The signature's own certificates are passed as untrusted intermediates, so trust must come
  // from the store.
  if (!store || !context ||
      X509_STORE_CTX_init(context.get(), store.get(), signer, signature.pkcs7->d.sign->cert) != 1)
    return trust::kChaining;
  // A verified timestamp moves the check to the signing time, unless lifetime signing
  // is asked for or the certificate demands it.
  if (!lifetimeSigning && !HasLifetimeSigningUsage(signer)) {
    if (auto signedAt = VerifiedSigningTime(signature, store.get()))
      X509_STORE_CTX_set_time(context.get(), 0, *signedAt);
  }
  const int verified = X509_verify_cert(context.get());
  return verified == 1 ? trust::kTrusted : ChainCode(X509_STORE_CTX_get_error(context.get()));
}

}  // namespace

std::int32_t CheckAuthenticode(ByteSource& file, bool lifetimeSigning, const TrustAnchors& anchors) {
  const CertificateTable table = ReadCertificateTable(file);
  switch (table.state) {
    case CertificateTableState::NotPe:
      return trust::kSubjectFormUnknown;
    case CertificateTableState::Unsigned:
      return trust::kNoSignature;
    case CertificateTableState::Malformed:
      return trust::kSubjectNotTrusted;
    case CertificateTableState::Found:
      break;
  }
  // Anything after the table, or a table moved inside the image, is a change made after
  // signing: the table must end the file at an 8-byte boundary.
  if (table.tableOffset % 8 != 0 || table.tableOffset + table.tableSize != file.Size()) return trust::kBadDigest;
  auto signature = ParseAuthenticodeSignature(table.signedData);
  if (!signature) return trust::kSubjectNotTrusted;
  CertificateListPtr signers(PKCS7_get0_signers(signature->pkcs7.get(), nullptr, 0));
  ERR_clear_error();
  // Exactly one signer is accepted; none or several give kSubjectNotTrusted.
  if (!signers || sk_X509_num(signers.get()) != 1) return trust::kSubjectNotTrusted;
  X509* signer = sk_X509_value(signers.get(), 0);

  auto digest = PeImageDigest(file, table, signature->digestAlgorithm);
  if (!digest) return trust::kSubjectNotTrusted;
  // The digest is compared first, and the signature is verified only when it matches.
  const bool intact = *digest == signature->imageDigest && SignatureVerifies(*signature);
  ERR_clear_error();
  if (!intact) return trust::kBadDigest;
  // Usage is checked on the signer alone, before the chain, so a wrong-usage signer reports
  // kWrongUsage even if its chain would also fail.
  if (!AllowsCodeSigning(signer)) return trust::kWrongUsage;
  const std::int32_t chain = CheckChain(*signature, signer, lifetimeSigning, anchors);
  ERR_clear_error();
  return chain;
}

TrustResult VerifyFileTrust(const std::string& path, bool cacheOnlyRetrieval, bool lifetimeSigning,
                            const LanguageTexts& texts, const TrustAnchors& anchors,
                            std::string_view thousandsSeparator) {
  (void)cacheOnlyRetrieval;
  // Digest registration is the one setup step; its failure and a missing file are both reported as
  // kNoCheck with a fixed text rather than a trust text.
  if (OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr) != 1)
    return {trust::kNoCheck, "WinVerifyTrust not loaded"};
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {trust::kNoCheck, "File not found"};
  FileSource file(path);
  // A file that exists but cannot be opened is treated as being of unknown form.
  const std::int32_t code = file.IsOpen() ? CheckAuthenticode(file, lifetimeSigning, anchors)
                                          : trust::kSubjectFormUnknown;
  return {code, TrustResultText(code, texts, thousandsSeparator)};
}

}  // namespace tavrix
