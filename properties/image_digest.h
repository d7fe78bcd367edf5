// The Authenticode digest of a PE image: every byte of the file except the checksum
// field, the certificate-table entry and the certificate table itself.
#pragma once
#include <optional>
#include <string>

#include <openssl/evp.h>

#include "contents/byte_source.h"
#include "properties/certificate_table.h"

namespace tavrix {

// Nothing when the file cannot be read or the table's offsets are out of order.
std::optional<std::string> PeImageDigest(ByteSource& file, const CertificateTable& table,
                                         const EVP_MD* algorithm);

}  // namespace tavrix
