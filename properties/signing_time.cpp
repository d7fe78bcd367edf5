/*
 * Finds and verifies the RFC 3161 timestamp attached to an Authenticode signer and returns its
 * time as a UTC time_t. VerifiedSigningTime takes the token from the first signer's
 * unauthenticated attributes and converts it to TST info. It then sets up a verify context with
 * the expected imprint and the caller's store, and reads the time only after TS_RESP_verify_token
 * succeeds.
 */
#include "properties/signing_time.h"

#include <memory>
#include <string_view>

#include <openssl/crypto.h>
#include <openssl/ts.h>

namespace tavrix {

namespace {

// DER of the object identifier 1.3.6.1.4.1.311.3.3.1 (an RFC 3161 timestamp token).
constexpr std::string_view kTimestampOid{"\x2B\x06\x01\x04\x01\x82\x37\x03\x03\x01", 10};

struct TstInfoFree {
  void operator()(TS_TST_INFO* p) const { TS_TST_INFO_free(p); }
};
struct VerifyContextFree {
  void operator()(TS_VERIFY_CTX* p) const { TS_VERIFY_CTX_free(p); }
};

// The timestamp token among the signer's unauthenticated attributes.
std::unique_ptr<PKCS7, Pkcs7Free> FindTimestampToken(PKCS7_SIGNER_INFO* signer) {
  STACK_OF(X509_ATTRIBUTE)* attributes = signer->unauth_attr;
  for (int i = 0; i < sk_X509_ATTRIBUTE_num(attributes); ++i) {
    X509_ATTRIBUTE* attribute = sk_X509_ATTRIBUTE_value(attributes, i);
    const ASN1_OBJECT* object = X509_ATTRIBUTE_get0_object(attribute);
    if (!object || std::size_t(OBJ_length(object)) != kTimestampOid.size() ||
        std::string_view(reinterpret_cast<const char*>(OBJ_get0_data(object)), kTimestampOid.size()) != kTimestampOid)
      continue;
    const ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(attribute, 0);
    // A timestamp attribute with an unusable value ends the search instead of trying later
    // attributes.
    if (!value || value->type != V_ASN1_SEQUENCE || !value->value.sequence) return nullptr;
    const unsigned char* p = ASN1_STRING_get0_data(value->value.sequence);
    return std::unique_ptr<PKCS7, Pkcs7Free>(d2i_PKCS7(nullptr, &p, ASN1_STRING_length(value->value.sequence)));
  }
  return nullptr;
}

// The digest of the signature value that the timestamp must carry as its imprint.
bool SetImprint(TS_VERIFY_CTX* context, TS_TST_INFO* info, const ASN1_OCTET_STRING* signatureValue) {
  const X509_ALGOR* algorithm = TS_MSG_IMPRINT_get_algo(TS_TST_INFO_get_msg_imprint(info));
  const ASN1_OBJECT* object = nullptr;
  X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
  // The hash comes from the token's own imprint algorithm, so the recomputed imprint uses whatever
  // hash the timestamp authority chose.
  const EVP_MD* md = object ? EVP_get_digestbyobj(object) : nullptr;
  if (!md) return false;
  // OPENSSL_malloc is used because TS_VERIFY_CTX_set_imprint takes ownership and frees the buffer
  // with the context; only the failure path frees it here.
  auto* imprint = static_cast<unsigned char*>(OPENSSL_malloc(EVP_MAX_MD_SIZE));
  unsigned int length = 0;
  if (!imprint || EVP_Digest(ASN1_STRING_get0_data(signatureValue), std::size_t(ASN1_STRING_length(signatureValue)),
                             imprint, &length, md, nullptr) != 1) {
    OPENSSL_free(imprint);
    return false;
  }
  TS_VERIFY_CTX_set_imprint(context, imprint, length);  // the context owns it now
  return true;
}

}  // namespace

std::optional<std::time_t> VerifiedSigningTime(const AuthenticodeSignature& signature, X509_STORE* store) {
  PKCS7_SIGNER_INFO* signer = sk_PKCS7_SIGNER_INFO_value(PKCS7_get_signer_info(signature.pkcs7.get()), 0);
  // enc_digest is the signer's signature value, the bytes whose hash the timestamp imprint must
  // equal.
  if (!signer || !signer->enc_digest || !store) return std::nullopt;
  auto token = FindTimestampToken(signer);
  if (!token) return std::nullopt;
  std::unique_ptr<TS_TST_INFO, TstInfoFree> info(PKCS7_to_TS_TST_INFO(token.get()));
  std::unique_ptr<TS_VERIFY_CTX, VerifyContextFree> context(TS_VERIFY_CTX_new());
  if (!info || !context || !SetImprint(context.get(), info.get(), signer->enc_digest)) return std::nullopt;
  // The context releases its store when freed, so the extra reference keeps the caller's store
  // alive afterwards.
  if (X509_STORE_up_ref(store) != 1) return std::nullopt;
  TS_VERIFY_CTX_set_store(context.get(), store);  // released with the context
  // Only version, signature and imprint are checked; no nonce, data or TSA-name checks are
  // requested.
  TS_VERIFY_CTX_set_flags(context.get(), TS_VFY_VERSION | TS_VFY_SIGNATURE | TS_VFY_IMPRINT);
  if (TS_RESP_verify_token(context.get(), token.get()) != 1) return std::nullopt;
  std::tm when{};
  if (ASN1_TIME_to_tm(TS_TST_INFO_get_time(info.get()), &when) != 1) return std::nullopt;
  // timegm reads the tm as UTC, matching the token's time; mktime would apply the local zone.
  return timegm(&when);
}

}  // namespace tavrix
