// The signing time of an Authenticode signature: the time of its RFC 3161 timestamp,
// taken only when the timestamp itself verifies against the trusted roots.
#pragma once
#include <ctime>
#include <optional>

#include <openssl/x509.h>

#include "properties/signed_data.h"

namespace tavrix {

// store supplies the roots the timestamp authority must chain to; it is not kept.
std::optional<std::time_t> VerifiedSigningTime(const AuthenticodeSignature& signature, X509_STORE* store);

}  // namespace tavrix
