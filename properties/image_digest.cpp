/*
 * Computes a PE image digest by feeding four byte ranges of the file into one OpenSSL digest
 * context, skipping the 4-byte checksum field, the 8-byte certificate-table entry and the
 * certificate table. PeImageDigest checks that the offsets are in order and builds the ranges.
 * HashRange then streams each range through ByteSource::Read in chunks.
 */
#include "properties/image_digest.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tavrix {

namespace {

constexpr std::size_t kChunk = 1 << 16;

struct Range {
  std::uint64_t begin, end;
};

bool HashRange(ByteSource& file, EVP_MD_CTX* context, Range range) {
  for (std::uint64_t at = range.begin; at < range.end;) {
    // Each read is capped at kChunk bytes, so a 150000-byte range is read as 65536, 65536 and
    // 18928 bytes.
    const std::size_t count = std::size_t(std::min<std::uint64_t>(kChunk, range.end - at));
    auto bytes = file.Read(at, count);
    if (!bytes || EVP_DigestUpdate(context, bytes->data(), bytes->size()) != 1) return false;
    at += count;
  }
  return true;
}

}  // namespace

std::optional<std::string> PeImageDigest(ByteSource& file, const CertificateTable& table,
                                         const EVP_MD* algorithm) {
  const std::uint64_t size = file.Size();
  const std::uint64_t tableEnd = table.tableOffset + table.tableSize;
  // Checksum, entry and table must appear in that order, and the table must end inside the file;
  // an empty range such as {size, size} passes and hashes nothing.
  if (!algorithm || table.checksumOffset + 4 > table.entryOffset ||
      table.entryOffset + 8 > table.tableOffset || tableEnd > size)
    return std::nullopt;
  const Range ranges[] = {{0, table.checksumOffset},
                          {table.checksumOffset + 4, table.entryOffset},
                          {table.entryOffset + 8, table.tableOffset},
                          {tableEnd, size}};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1) return std::nullopt;
  for (const Range& range : ranges)
    if (!HashRange(file, context.get(), range)) return std::nullopt;
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
    return std::nullopt;
  digest.resize(length);
  return digest;
}

}  // namespace tavrix
