// The signature check of an installer file: is its Authenticode signature intact and
// issued by a certificate chain the system trusts? Gives the trust code and its text.
#pragma once
#include <cstdint>
#include <string>

#include "contents/byte_source.h"
#include "settings/language_texts.h"

namespace tavrix {

// The trust codes the check reports (the values the Windows trust service uses).
namespace trust {
constexpr std::int32_t kNoCheck = -1;
constexpr std::int32_t kTrusted = 0;
constexpr std::int32_t kSubjectNotTrusted = std::int32_t(0x800B0004u);
constexpr std::int32_t kProviderUnknown = std::int32_t(0x800B0001u);
constexpr std::int32_t kActionUnknown = std::int32_t(0x800B0002u);
constexpr std::int32_t kSubjectFormUnknown = std::int32_t(0x800B0003u);
constexpr std::int32_t kNoSignature = std::int32_t(0x800B0100u);
constexpr std::int32_t kExplicitDistrust = std::int32_t(0x800B0111u);
constexpr std::int32_t kBadDigest = std::int32_t(0x80096010u);
constexpr std::int32_t kExpired = std::int32_t(0x800B0101u);
constexpr std::int32_t kChaining = std::int32_t(0x800B010Au);
constexpr std::int32_t kUntrustedRoot = std::int32_t(0x800B0109u);
constexpr std::int32_t kUntrustedTestRoot = std::int32_t(0x800B010Du);
constexpr std::int32_t kSecuritySettings = std::int32_t(0x80092026u);
constexpr std::int32_t kWrongUsage = std::int32_t(0x800B0110u);
}  // namespace trust

// Where trusted root certificates come from. Empty: the system's store (OpenSSL's
// default verify paths). Tests name a CA file or a hashed certificate folder.
struct TrustAnchors {
  std::string caFile;
  std::string caFolder;
};

struct TrustResult {
  std::int32_t code = trust::kNoCheck;
  std::string text;
};

// The check itself on the file's bytes. Certificates are checked at the time of a
// verified RFC 3161 timestamp when the signature has one, otherwise at the present time;
// with lifetime signing, or for a certificate carrying the lifetime-signing usage,
// always at the present time. No revocation lists are consulted and nothing is fetched.
std::int32_t CheckAuthenticode(ByteSource& file, bool lifetimeSigning, const TrustAnchors& anchors);

// The whole check with its text. Never throws: a missing file, a crypto library that
// cannot start, or any damage in the file becomes the code and text.
// cacheOnlyRetrieval has no effect here: the check never goes to the network. The
// "Error:" text groups its number's digits with thousandsSeparator (the locale's).
TrustResult VerifyFileTrust(const std::string& path, bool cacheOnlyRetrieval, bool lifetimeSigning,
                            const LanguageTexts& texts, const TrustAnchors& anchors = {},
                            std::string_view thousandsSeparator = ",");

// The text shown for a code: the language text of a known code, otherwise the
// "Error:" text, a blank and TrustErrorDescription.
std::string TrustResultText(std::int32_t code, const LanguageTexts& texts, std::string_view thousandsSeparator = ",");

// A description of an unlisted code followed by " [" + the code as a signed decimal
// number grouped in threes + "]".
std::string TrustErrorDescription(std::int32_t code, std::string_view thousandsSeparator = ",");

}  // namespace tavrix
