/*
 * Turns the fixed header, the directory and slice headers into bytes and back. Encoders append
 * fields in one fixed order through ByteWriter, and each decoder reads them in the same order
 * through ByteReader. Because ByteReader failures stick, a run of reads can be checked once at the
 * end. The fixed header ends with a checksum of its own bytes. The directory decoder also checks
 * counts, indexes, dates and size sums before returning.
 */
#include "package/directory_codec.h"

#include "package/byte_io.h"
#include "package/crc32.h"

namespace tavrix::package {

std::string EncodeFixedHeader(const FixedHeader& h) {
  ByteWriter w;
  // The header text is cut or padded with zero bytes to exactly 64, so the magic always sits at
  // the same offset.
  std::string text = h.headerText.substr(0, kHeaderTextSize);
  text.resize(kHeaderTextSize, '\0');
  w.Raw(text.data(), text.size());
  w.Raw(kMagic, sizeof kMagic);
  w.U32(h.formatRevision);
  w.U32(h.flags);
  w.U32(h.slices);
  w.U64(h.directoryOffset);
  w.U64(h.directorySize);
  w.U32(h.directoryCrc);
  // The checksum covers every byte written so far, that is all but its own four.
  w.U32(Crc32(w.Bytes()));
  return w.Bytes();
}

bool DecodeFixedHeader(std::string_view bytes, FixedHeader& h) {
  if (bytes.size() < kFixedHeaderSize) return false;
  // Only the header's own bytes are read; anything after them in `bytes` is ignored.
  ByteReader r(bytes.substr(0, kFixedHeaderSize));
  char text[kHeaderTextSize], magic[8];
  std::uint32_t crc = 0;
  r.Raw(text, sizeof text);
  r.Raw(magic, sizeof magic);
  r.U32(h.formatRevision);
  r.U32(h.flags);
  r.U32(h.slices);
  r.U64(h.directoryOffset);
  r.U64(h.directorySize);
  r.U32(h.directoryCrc);
  r.U32(crc);
  h.headerText.assign(text, kHeaderTextSize);
  // Padding is dropped: the text runs up to the first zero byte, or all 64 bytes when there is
  // none.
  h.headerText.resize(h.headerText.find('\0') == std::string::npos ? kHeaderTextSize
                                                                    : h.headerText.find('\0'));
  // The reads are not checked one by one: any short read has already failed r, so Ok covers them
  // all.
  return r.Ok() && crc == Crc32(bytes.substr(0, kFixedHeaderSize - 4));
}

std::string EncodeDirectory(const Package& p) {
  ByteWriter w;
  w.Str(p.compression);
  w.Str(p.date);
  w.U8(p.hasPassword ? 1 : 0);
  w.U64(p.salt);
  w.U64(p.passwordCheck);
  w.Str(p.script);
  w.Str(p.compiledCode);
  w.U32(static_cast<std::uint32_t>(p.languages.size()));
  for (const auto& l : p.languages) {
    w.Str(l.name);
    w.Str(l.isl);
  }
  w.U32(static_cast<std::uint32_t>(p.data.size()));
  for (const auto& d : p.data) {
    w.U32(d.slice);
    w.U64(d.offset);
    w.U64(d.size);
    w.U32(d.crc);
    w.U8(d.encrypted ? 1 : 0);
  }
  w.U32(static_cast<std::uint32_t>(p.entries.size()));
  for (const auto& e : p.entries) {
    w.Str(e.path);
    w.Str(e.date);
    w.U32(e.data);
  }
  return w.Bytes();
}

bool IsValidDate(std::string_view d) {
  // Fixed layout of 16 characters with separators at 4, 7, 10 and 13; any four-digit year passes,
  // and day 31 is accepted for every month.
  if (d.size() != 16 || d[4] != '.' || d[7] != '.' || d[10] != ' ' || d[13] != ':') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
    if (d[i] < '0' || d[i] > '9') return false;
  auto num = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v * 10 + (d[at + i] - '0');
    return v;
  };
  return num(5, 2) >= 1 && num(5, 2) <= 12 && num(8, 2) >= 1 && num(8, 2) <= 31 &&
         num(11, 2) <= 23 && num(14, 2) <= 59;
}

bool DecodeDirectory(std::string_view bytes, Package& p) {
  ByteReader r(bytes);
  std::uint8_t flag = 0;
  std::uint32_t count = 0;
  r.Str(p.compression);
  r.Str(p.date);
  r.U8(flag);
  p.hasPassword = flag != 0;
  r.U64(p.salt);
  r.U64(p.passwordCheck);
  r.Str(p.script);
  r.Str(p.compiledCode);
  // Each record takes at least a few bytes, so a count beyond what is left is damage.
  if (!r.U32(count) || count > r.Remaining() / 8) return false;
  p.languages.resize(count);
  // A failed read of either string leaves r failed; the check inside the entry loop or after it
  // catches that.
  for (auto& l : p.languages) r.Str(l.name) && r.Str(l.isl);
  if (!r.U32(count) || count > r.Remaining() / 25) return false;
  p.data.resize(count);
  for (auto& d : p.data) {
    r.U32(d.slice);
    r.U64(d.offset);
    r.U64(d.size);
    r.U32(d.crc);
    r.U8(flag);
    d.encrypted = flag != 0;
  }
  if (!r.U32(count) || count > r.Remaining() / 12) return false;
  p.entries.resize(count);
  for (auto& e : p.entries) {
    r.Str(e.path);
    r.Str(e.date);
    r.U32(e.data);
    // Each entry must point at an existing data item, so p.data[e.data] below is always in range.
    if (!r.Ok() || e.data >= p.data.size() || !IsValidDate(e.date)) return false;
  }
  // Trailing bytes are rejected too, so the directory must be used up exactly.
  if (!r.Ok() || r.Remaining() != 0 || !IsValidDate(p.date)) return false;
  for (const auto& d : p.data)
    if (d.offset + d.size < d.offset) return false;
  // The totals the details report prints must be true sums, however large the sizes.
  std::uint64_t total = 0;
  // Returns false on wrap-around; a data item is counted once for each entry that uses it.
  auto add = [&total](std::uint64_t size) { return !__builtin_add_overflow(total, size, &total); };
  for (const auto& e : p.entries)
    if (!add(p.data[e.data].size)) return false;
  if (!add(p.compiledCode.size())) return false;
  for (const auto& l : p.languages)
    if (!add(l.isl.size())) return false;
  return true;
}

std::string EncodeSliceHeader(std::uint32_t slice) {
  ByteWriter w;
  w.Raw(kSliceMagic, sizeof kSliceMagic);
  w.U32(slice);
  // The last four bytes are written as zero; DecodeSliceHeader reads them but does not check them.
  w.U32(0);
  return w.Bytes();
}

bool DecodeSliceHeader(std::string_view bytes, std::uint32_t& slice) {
  ByteReader r(bytes);
  char magic[8];
  std::uint32_t reserved = 0;
  return r.Raw(magic, 8) && std::string_view(magic, 8) == std::string_view(kSliceMagic, 8) &&
         r.U32(slice) && r.U32(reserved);
}

}  // namespace tavrix::package
