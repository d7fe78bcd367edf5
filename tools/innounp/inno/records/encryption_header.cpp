/*
 * Checks and parses the stored encryption header: a CRC-32 guards the record, and the record is
 * then read field by field into a PBKDF2-SHA256 password check. A wrong length, a checksum
 * mismatch or an out-of-range value gives no header; no exception reaches the caller.
 */
#include "innounp/inno/records/encryption_header.h"

#include <zlib.h>

#include "innounp/inno/stream/byte_reader.h"

namespace tavrix::inno {

std::optional<EncryptionHeader> ReadEncryptionHeader(const std::string& stored) {
  if (stored.size() != kEncryptionHeaderSize) return std::nullopt;
  const std::uint32_t crc = LoadU32(stored.data());
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  if (crc32(0, reinterpret_cast<const Bytef*>(stored.data() + 4), kEncryptionHeaderSize - 4) != crc)
    return std::nullopt;
#else
  (void)crc;
#endif
  ByteReader r(std::string_view(stored).substr(4));
  EncryptionHeader h;
  // The reader's FormatError is turned into an empty result here.
  try {
    h.use = static_cast<EncryptionUse>(r.Enum(3, "encryption use"));
    h.check.kind = PasswordHash::kPbkdf2Sha256;
    h.check.keySalt = r.Bytes(16);
    h.check.iterations = r.I32();
    h.check.baseNonce = r.Bytes(24);
    h.check.test = r.U32();
  } catch (const FormatError&) {
    return std::nullopt;
  }
  return h;
}

}  // namespace tavrix::inno
