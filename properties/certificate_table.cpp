/*
 * Locates the PE certificate table by walking the DOS header, PE signature, COFF header and
 * optional header to the fifth data directory, then scans the table for a signed-data entry.
 * ReadCertificateTable raises the state step by step: NotPe until the headers hold, Unsigned when
 * no table is declared, Malformed when the table's bounds or entries fail, and Found with the
 * entry's bytes otherwise. The checksum and entry offsets are filled in before the table itself is
 * read, and a malformed result keeps them.
 */
#include "properties/certificate_table.h"

namespace tavrix {

namespace {

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::uint16_t kCertificateRevision1 = 0x0100;
constexpr std::uint16_t kCertificateRevision2 = 0x0200;
constexpr std::uint16_t kPkcsSignedData = 0x0002;

// Offsets and bounds are kept; only any partial signature bytes are dropped.
CertificateTable Malformed(CertificateTable table) {
  table.state = CertificateTableState::Malformed;
  table.signedData.clear();
  return table;
}

// Walks the 8-byte aligned WIN_CERTIFICATE entries and keeps the first signed-data one.
CertificateTable ReadEntries(ByteSource& file, CertificateTable table) {
  auto bytes = file.Read(table.tableOffset, std::size_t(table.tableSize));
  if (!bytes) return Malformed(table);
  std::uint64_t at = 0;
  while (at < bytes->size()) {
    const std::uint64_t left = bytes->size() - at;
    if (left < 8) return Malformed(table);
    const char* entry = bytes->data() + at;
    const std::uint32_t length = LoadU32(entry);
    const std::uint16_t revision = LoadU16(entry + 4);
    const std::uint16_t type = LoadU16(entry + 6);
    // length counts the 8-byte header, so a value below 8 cannot be an entry, and one above left
    // runs past the table.
    if (length < 8 || length > left) return Malformed(table);
    if (type == kPkcsSignedData &&
        (revision == kCertificateRevision2 || revision == kCertificateRevision1)) {
      table.signedData.assign(entry + 8, length - 8);
      table.state = CertificateTableState::Found;
      return table;
    }
    // Entries start on 8-byte boundaries: a length of 1234 moves at forward by 1240.
    at += (std::uint64_t(length) + 7) & ~std::uint64_t(7);
  }
  return Malformed(table);
}

}  // namespace

CertificateTable ReadCertificateTable(ByteSource& file) {
  CertificateTable table;
  auto dos = file.Read(0, 0x40);
  if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') return table;
  const std::uint64_t pe = LoadU32(dos->data() + 0x3C);
  auto headers = file.Read(pe, 24);
  // The 24 bytes are the signature and the 20-byte COFF header, whose optional-header size sits at
  // offset 20.
  if (!headers || headers->compare(0, 4, std::string("PE\0\0", 4)) != 0) return table;
  const std::uint16_t optionalSize = LoadU16(headers->data() + 20);
  const std::uint64_t optional = pe + 24;
  auto magic = file.U16(optional);
  if (!magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic)) return table;
  const std::uint64_t directories = optional + (*magic == kPe32Magic ? 96 : 112);
  auto directoryCount = file.U32(directories - 4);
  // Five 8-byte directories, up to and including the security one, must fit: a PE32 header needs
  // 96 + 40 = 136 bytes.
  if (!directoryCount || directories - optional + 8 * 5 > optionalSize) {
    // Too short an optional header to hold the entry: a PE file without a table,
    // provided the part it does declare is there.
    if (!directoryCount || !file.Read(optional, optionalSize)) return table;
    table.state = CertificateTableState::Unsigned;
    return table;
  }
  table.checksumOffset = optional + 64;
  table.entryOffset = directories + 8 * kSecurityDirectory;
  auto entry = file.Read(table.entryOffset, 8);
  if (!entry) return table;
  // The entry is read before the count is tested, so a count that is too small still needs the
  // entry's bytes to be present.
  if (*directoryCount <= kSecurityDirectory) {
    table.state = CertificateTableState::Unsigned;
    return table;
  }
  table.tableOffset = LoadU32(entry->data());
  table.tableSize = LoadU32(entry->data() + 4);
  if (table.tableOffset == 0 && table.tableSize == 0) {
    table.state = CertificateTableState::Unsigned;
    return table;
  }
  // The table must follow the headers it is named in and lie wholly inside the file.
  if (table.tableSize < 8 || table.tableSize > kMaxCertificateTableSize ||
      table.tableOffset < table.entryOffset + 8 || table.tableOffset > file.Size() ||
      table.tableSize > file.Size() - table.tableOffset)
    return Malformed(table);
  return ReadEntries(file, table);
}

}  // namespace tavrix
