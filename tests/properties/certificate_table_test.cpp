/*
 * Feeds ReadCertificateTable and CheckAuthenticode executables built in memory with hand-made
 * certificate tables. WithTable builds a PE with BuildPe, appends the table bytes and points the
 * security directory entry at them, or at a given offset and size. Entry formats one table entry.
 * Each hostile case must end in a fixed table state and trust code without reads past the data. A
 * table holding several entries must yield the first signed-data one.
 */
#include "properties/certificate_table.h"

#include <gtest/gtest.h>

#include "properties/file_trust.h"
#include "support/pe_builder.h"

namespace tavrix {
namespace {

using testing::pe_detail::PutU16;
using testing::pe_detail::PutU32;
using testing::pe_detail::SetU32;

// Both offsets take the PE signature at 0x40, followed by the 20-byte file header. In a PE32
// optional header the directory count sits at offset 92, and the certificate directory is the
// fifth eight-byte entry after offset 96.
constexpr std::size_t kDirectoryCount = 0x40 + 24 + 92;
constexpr std::size_t kSecurityEntry = 0x40 + 24 + 96 + 32;

// Lays out one entry: a 32-bit length counting the eight-byte header plus the body, a 16-bit
// revision fixed at 0x0200, a 16-bit type, then the body. For example, Entry(16, 2, "12345678") is
// 8 + 8 bytes.
std::string Entry(std::uint32_t length, std::uint16_t type, const std::string& body) {
  std::string e;
  PutU32(e, length);
  PutU16(e, 0x0200);
  PutU16(e, type);
  return e + body;
}

// An executable with a certificate table of the given bytes appended, and its
// directory entry pointing there (or at offset/size when given).
std::string WithTable(const std::string& table, std::optional<std::pair<std::uint32_t, std::uint32_t>> entry = {}) {
  std::string file = testing::BuildPe("");
  const auto at = std::uint32_t(file.size());
  file += table;
  // With no explicit entry, the directory points at the appended table with its exact size.
  SetU32(file, kSecurityEntry, entry ? entry->first : at);
  SetU32(file, kSecurityEntry + 4, entry ? entry->second : std::uint32_t(table.size()));
  return file;
}

TEST(CertificateTable, HostileTablesAreRefusedWithoutReadingOutside) {
  const std::string der = "\x30\x03\x02\x01\x01";
  std::string fewDirectories = testing::BuildPe("");
  // With only four directories the security entry, the fifth, lies past the list, so the file
  // reads as unsigned.
  SetU32(fewDirectories, kDirectoryCount, 4);
  struct Case {
    const char* name;
    std::string file;
    CertificateTableState state;
    std::int32_t code;
  };
  const Case cases[] = {
      {"no table", testing::BuildPe(""), CertificateTableState::Unsigned, trust::kNoSignature},
      {"four directories", fewDirectories, CertificateTableState::Unsigned, trust::kNoSignature},
      {"not a PE", "MZ" + std::string(100, '\0'), CertificateTableState::NotPe, trust::kSubjectFormUnknown},
      {"cut headers", testing::BuildPe("").substr(0, 0x80), CertificateTableState::NotPe, trust::kSubjectFormUnknown},
      {"offset beyond file", WithTable("", std::pair{0x100000u, 16u}), CertificateTableState::Malformed,
       trust::kSubjectNotTrusted},
      {"size beyond file", WithTable(Entry(16, 2, "12345678"), std::pair{0x400u, 0xFFFFFFF0u}),
       CertificateTableState::Malformed, trust::kSubjectNotTrusted},
      {"table inside headers", WithTable("", std::pair{0x10u, 16u}), CertificateTableState::Malformed,
       trust::kSubjectNotTrusted},
      {"entry length zero", WithTable(Entry(0, 2, "12345678")), CertificateTableState::Malformed,
       trust::kSubjectNotTrusted},
      {"entry longer than table", WithTable(Entry(64, 2, "12345678")), CertificateTableState::Malformed,
       trust::kSubjectNotTrusted},
      {"only other entry types", WithTable(Entry(16, 1, "12345678")), CertificateTableState::Malformed,
       trust::kSubjectNotTrusted},
      {"garbage signed data", WithTable(Entry(16, 2, "12345678")), CertificateTableState::Found,
       trust::kSubjectNotTrusted},
      {"nested garbage DER", WithTable(Entry(8 + std::uint32_t(der.size()), 2, der) + std::string(3, '\0')),
       CertificateTableState::Found, trust::kSubjectNotTrusted},
  };
  for (const Case& c : cases) {
    MemorySource source(c.file);
    EXPECT_EQ(ReadCertificateTable(source).state, c.state) << c.name;
    EXPECT_EQ(CheckAuthenticode(source, true, {}), c.code) << c.name;
  }
}

TEST(CertificateTable, TakesTheFirstSignedDataEntryAfterOthers) {
  // The first entry is 8 + 5 = 13 bytes, and three zero bytes pad it to 16 so the type 2 entry
  // starts on an eight-byte boundary. Only that entry's four-byte body may come back.
  const std::string file = WithTable(Entry(13, 1, "abcde") + std::string(3, '\0') + Entry(12, 2, "WXYZ"));
  MemorySource source(file);
  const CertificateTable table = ReadCertificateTable(source);
  ASSERT_EQ(table.state, CertificateTableState::Found);
  EXPECT_EQ(table.signedData, "WXYZ");
}

}  // namespace
}  // namespace tavrix
