/*
 * Parses an Authenticode signature. OpenSSL decodes the outer PKCS#7 SignedData, and a small DER
 * reader walks the embedded SpcIndirectDataContent to get the digest algorithm and the image
 * digest. ParseAuthenticodeSignature checks the outer structure and content type, then passes the
 * inner bytes to ReadIndirectData, which fills the same AuthenticodeSignature that also owns the
 * PKCS7.
 */
#include "properties/signed_data.h"

#include <openssl/objects.h>

namespace tavrix {

namespace {

// DER of the object identifiers 1.3.6.1.4.1.311.2.1.4 and 1.3.6.1.4.1.311.2.1.15.
constexpr std::string_view kIndirectDataOid{"\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x04", 10};
constexpr std::string_view kPeImageDataOid{"\x2B\x06\x01\x04\x01\x82\x37\x02\x01\x0F", 10};

// These are the universal DER tags; Next rejects any element whose first byte differs from the one
// asked for.
constexpr unsigned char kSequence = 0x30, kOid = 0x06, kOctetString = 0x04;

struct DerElement {
  unsigned char tag;
  // whole spans tag, length and value, and content spans the value only; both point into the
  // reader's input and live only as long as that buffer.
  std::string_view whole, content;
};

// Reads definite-length DER elements one after another from a bounded view.
class DerReader {
 public:
  explicit DerReader(std::string_view bytes) : rest_(bytes) {}

  // Returns the next element only when its tag matches and it fits in what is left; a failure
  // consumes nothing. Example: 30 82 01 00 gives two length bytes, so length is 256 and the header
  // is 4 bytes.
  std::optional<DerElement> Next(unsigned char expectedTag) {
    if (rest_.size() < 2 || static_cast<unsigned char>(rest_[0]) != expectedTag) return std::nullopt;
    std::size_t header = 2;
    std::size_t length = static_cast<unsigned char>(rest_[1]);
    if (length & 0x80) {
      const std::size_t bytes = length & 0x7F;
      // Long-form lengths of one to four bytes are accepted; the indefinite form (zero length
      // bytes) is refused.
      if (bytes == 0 || bytes > 4 || rest_.size() < 2 + bytes) return std::nullopt;
      length = 0;
      for (std::size_t i = 0; i < bytes; ++i) length = (length << 8) | static_cast<unsigned char>(rest_[2 + i]);
      header += bytes;
    }
    // rest_.size() is at least header here because of the checks above, so the subtraction cannot
    // go below zero and header + length is never formed.
    if (length > rest_.size() - header) return std::nullopt;
    DerElement element{expectedTag, rest_.substr(0, header + length), rest_.substr(header, length)};
    rest_.remove_prefix(header + length);
    return element;
  }

 private:
  std::string_view rest_;
};

bool HasOid(const ASN1_OBJECT* object, std::string_view der) {
  return object && std::size_t(OBJ_length(object)) == der.size() &&
         std::string_view(reinterpret_cast<const char*>(OBJ_get0_data(object)), der.size()) == der;
}

// Takes the complete OID element with tag and length, because d2i_ASN1_OBJECT decodes a full
// encoding; it returns nullptr for an OID that OpenSSL maps to no digest.
const EVP_MD* DigestFromOid(std::string_view oidElement) {
  auto p = reinterpret_cast<const unsigned char*>(oidElement.data());
  ASN1_OBJECT* object = d2i_ASN1_OBJECT(nullptr, &p, long(oidElement.size()));
  if (!object) return nullptr;
  const EVP_MD* md = EVP_get_digestbynid(OBJ_obj2nid(object));
  ASN1_OBJECT_free(object);
  return md;
}

// SpcIndirectDataContent ::= SEQUENCE { data SEQUENCE { type OID, value ANY OPTIONAL },
//                                       messageDigest SEQUENCE { AlgorithmIdentifier, OCTET STRING } }
bool ReadIndirectData(std::string_view encoded, AuthenticodeSignature& out) {
  DerReader top(encoded);
  auto outer = top.Next(kSequence);
  if (!outer) return false;
  out.signedContent.assign(outer->content);
  DerReader fields(outer->content);
  auto data = fields.Next(kSequence);
  auto digestInfo = fields.Next(kSequence);
  if (!data || !digestInfo) return false;
  auto dataType = DerReader(data->content).Next(kOid);
  if (!dataType || dataType->content != kPeImageDataOid) return false;
  DerReader digestFields(digestInfo->content);
  auto algorithm = digestFields.Next(kSequence);
  auto digest = digestFields.Next(kOctetString);
  if (!algorithm || !digest) return false;
  auto algorithmOid = DerReader(algorithm->content).Next(kOid);
  if (!algorithmOid) return false;
  out.digestAlgorithm = DigestFromOid(algorithmOid->whole);
  out.imageDigest.assign(digest->content);
  // Also fails when the digest length differs from the algorithm's output size, such as 20 bytes
  // under a 32-byte algorithm.
  return out.digestAlgorithm && out.imageDigest.size() == std::size_t(EVP_MD_get_size(out.digestAlgorithm));
}

}  // namespace

std::optional<AuthenticodeSignature> ParseAuthenticodeSignature(std::string_view der) {
  AuthenticodeSignature signature;
  auto p = reinterpret_cast<const unsigned char*>(der.data());
  signature.pkcs7.reset(d2i_PKCS7(nullptr, &p, long(der.size())));
  PKCS7* pkcs7 = signature.pkcs7.get();
  if (!pkcs7 || !PKCS7_type_is_signed(pkcs7) || !pkcs7->d.sign || !pkcs7->d.sign->contents)
    return std::nullopt;
  if (sk_PKCS7_SIGNER_INFO_num(PKCS7_get_signer_info(pkcs7)) != 1) return std::nullopt;
  PKCS7* content = pkcs7->d.sign->contents;
  if (!HasOid(content->type, kIndirectDataOid) || !content->d.other ||
      content->d.other->type != V_ASN1_SEQUENCE || !content->d.other->value.sequence)
    return std::nullopt;
  // For a SEQUENCE, OpenSSL's ASN1_TYPE keeps the whole encoding, tag and length included, which
  // is why ReadIndirectData starts by reading a SEQUENCE.
  const ASN1_STRING* sequence = content->d.other->value.sequence;
  const std::string_view encoded(reinterpret_cast<const char*>(ASN1_STRING_get0_data(sequence)),
                                 std::size_t(ASN1_STRING_length(sequence)));
  if (!ReadIndirectData(encoded, signature)) return std::nullopt;
  return signature;
}

}  // namespace tavrix
