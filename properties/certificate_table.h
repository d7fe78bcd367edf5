// Finds an executable's embedded signature: the PE certificate table and the places the
// image digest must skip (checksum field, certificate-table entry, certificate data).
#pragma once
#include <cstdint>
#include <string>

#include "contents/byte_source.h"

namespace tavrix {

enum class CertificateTableState {
  NotPe,      // no DOS/PE headers this reader understands
  Unsigned,   // a PE file without a certificate table
  Malformed,  // a table is declared but lies outside the file or its entries are broken
  Found,      // a PKCS#7 signed-data entry was found
};

struct CertificateTable {
  CertificateTableState state = CertificateTableState::NotPe;
  std::uint64_t checksumOffset = 0;   // 4 bytes
  std::uint64_t entryOffset = 0;      // 8 bytes: the table's file offset and size
  std::uint64_t tableOffset = 0;
  std::uint64_t tableSize = 0;
  std::string signedData;             // DER bytes of the first PKCS#7 signed-data entry
};

// Largest certificate table read; bigger ones count as malformed.
constexpr std::uint64_t kMaxCertificateTableSize = 16u << 20;

// Reads only the headers and the table itself; never reads outside the file.
CertificateTable ReadCertificateTable(ByteSource& file);

}  // namespace tavrix
