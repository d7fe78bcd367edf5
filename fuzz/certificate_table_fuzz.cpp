// Fuzz target: the certificate-table reader and the signature parser on arbitrary file bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "properties/certificate_table.h"
#include "properties/signed_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavrix::MemorySource file(std::string_view(reinterpret_cast<const char*>(data), size));
  const tavrix::CertificateTable table = tavrix::ReadCertificateTable(file);
  if (table.state == tavrix::CertificateTableState::Found)
    tavrix::ParseAuthenticodeSignature(table.signedData);
  return 0;
}
