#include "innounp/inno/records/setup_info.h"

#include <algorithm>

namespace tavrix::inno {

namespace {

// Each record takes at least this many bytes, so a count can be checked against the
// bytes left.
constexpr std::size_t kSmallestRecord = 4;
// The least bytes a file entry (ten texts, versions, numbers, flags) and a file location
// (offsets, sizes, a digest, a time) take: room for the many records of a large installer
// is reserved at once, but never more than the bytes left could hold.
constexpr std::size_t kSmallestFileEntry = 64, kSmallestFileLocation = 64;

template <typename T, typename Reader>
void ReadRecords(ByteReader& r, const RecordContext& c, std::uint32_t count, std::vector<T>& out,
                 Reader read, std::size_t smallest = 0) {
  if (count > r.Left() / kSmallestRecord) throw FormatError("a record count exceeds the setup data");
  if (smallest) out.reserve(std::min<std::size_t>(count, r.Left() / smallest));
  for (std::uint32_t i = 0; i < count; ++i) out.push_back(read(r, c));
}

void SkipTexts(ByteReader& r, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) r.String();
}

// Wizard images (large, then small; from 6.6 again for dark mode; from 6.7 with the
// background images) and the helper libraries.
void SkipImagesAndLibraries(SetupInfo& s, ByteReader& r) {
  const SetupHeader& h = s.header;
  const int imageLists = s.version >= V(6, 7, 0) ? 6 : s.version >= V(6, 6, 0) ? 4 : 2;
  for (int kind = 0; kind < imageLists; ++kind) {
    const std::uint32_t images = s.version >= V(5, 6, 0) ? r.U32() : 1;
    if (images > r.Left() / kSmallestRecord) throw FormatError("too many wizard images");
    SkipTexts(r, images);
  }
  // The decompression library: for bzip2, for zlib from 4.2.6, for LZMA in 4.1.5 only, and
  // for Zstandard.
  const bool library = h.compression == Compression::kBzip2 || h.compression == Compression::kZstd ||
                       (h.compression == Compression::kZlib && s.version >= V(4, 2, 6)) ||
                       (h.compression == Compression::kLzma1 && s.version == V(4, 1, 5));
  if (library) r.String();
  if (!h.sevenZipLibrary.empty()) r.String();
  // The 5.5.0.1 variant sets the encryption flag without storing a decryption library.
  const bool variant = s.version == V(5, 5, 0, 1) || s.version == V(5, 4, 2, 1) || s.version == V(5, 3, 10, 1);
  if (h.encryptionUsed && s.version < V(6, 4, 0) && !variant) r.String();
}

void ReadMainBlock(SetupInfo& s, const std::string& block) {
  ByteReader r(block);
  RecordContext c{s.version, {s.version.unicode, 1252}};
  s.header = ReadSetupHeader(r, c);
  const SetupHeader& h = s.header;
  ReadRecords(r, c, h.languages, s.languages, ReadLanguageEntry);

  // ANSI installers store texts in the code page of the system they run on; the
  // languages tell which one the author meant (Windows-1252 wins when offered).
  if (!s.version.unicode && !s.languages.empty()) {
    c.text.codepage = s.languages.front().codepage;
    for (const auto& l : s.languages)
      if (l.codepage == 1252) c.text.codepage = 1252;
  }
  s.text = c.text;
  for (auto& l : s.languages) DecodeLanguageEntry(l, c.text);
  for (const auto& [key, stored] : h.storedTexts) s.setupValues.emplace_back(key, c.text(stored));

  // Before 4.0 the images and libraries come before the entries, later they close the block.
  const bool imagesFirst = s.version < V(4, 0, 0);
  if (imagesFirst) SkipImagesAndLibraries(s, r);
  ReadRecords(r, c, h.customMessages, s.customMessages, ReadCustomMessage);
  if (h.permissions > r.Left() / kSmallestRecord) throw FormatError("too many permission records");
  SkipTexts(r, h.permissions);
  ReadRecords(r, c, h.types, s.types, ReadTypeEntry);
  ReadRecords(r, c, h.components, s.components, ReadComponentEntry);
  ReadRecords(r, c, h.tasks, s.tasks, ReadTaskEntry);
  ReadRecords(r, c, h.dirs, s.dirs, ReadDirEntry);
  // Signature keys (from 6.5): three texts each, nothing the unpacker shows.
  if (h.signatureKeys > r.Left() / (3 * kSmallestRecord)) throw FormatError("too many signature keys");
  SkipTexts(r, h.signatureKeys * 3);
  ReadRecords(r, c, h.files, s.files, ReadFileEntry, kSmallestFileEntry);
  ReadRecords(r, c, h.icons, s.icons, ReadIconEntry);
  ReadRecords(r, c, h.iniEntries, s.iniEntries, ReadIniEntry);
  ReadRecords(r, c, h.registry, s.registry, ReadRegistryEntry);
  ReadRecords(r, c, h.installDeletes, s.installDeletes, ReadDeleteEntry);
  ReadRecords(r, c, h.uninstallDeletes, s.uninstallDeletes, ReadDeleteEntry);
  ReadRecords(r, c, h.runs, s.runs, ReadRunEntry);
  ReadRecords(r, c, h.uninstallRuns, s.uninstallRuns, ReadRunEntry);
  if (!imagesFirst) SkipImagesAndLibraries(s, r);
  if (!r.AtEnd()) throw FormatError("unknown data follows the setup headers");
}

void ReadLocationBlock(SetupInfo& s, const std::string& block) {
  ByteReader r(block);
  const RecordContext c{s.version, s.text};
  ReadRecords(r, c, s.header.fileLocations, s.locations, ReadFileLocation, kSmallestFileLocation);
  if (!r.AtEnd()) throw FormatError("unknown data follows the file locations");
}

}  // namespace

std::string SetupInfo::Value(const std::string& key) const {
  for (const auto& [k, v] : setupValues)
    if (k == key) return v;
  return {};
}

SetupInfo ParseSetupInfo(const SetupVersion& version, const std::string& mainBlock,
                         const std::string& locationBlock, const EncryptionHeader* encryption) {
  std::vector<std::uint32_t> layouts = {version.value};
  if (version.value == V(5, 5, 7)) layouts.push_back(V(5, 6, 0));
  if (version.value == V(5, 5, 0)) layouts.push_back(V(5, 5, 0, 1));
  if (version.value == V(5, 4, 2)) layouts.push_back(V(5, 4, 2, 1));
  if (version.value == V(5, 3, 10)) layouts.push_back(V(5, 3, 10, 1));
  for (std::size_t i = 0;; ++i) {
    SetupInfo s;
    s.version = version;
    s.version.value = layouts[i];
    try {
      ReadMainBlock(s, mainBlock);
      ReadLocationBlock(s, locationBlock);
      s.layout = s.version.value;
      s.version.value = version.value;  // reports keep the version the installer names
      if (encryption) {
        s.header.passwordCheck = encryption->check;
        s.header.encryptionUsed = encryption->use != EncryptionUse::kNone;
      }
      return s;
    } catch (const FormatError&) {
      if (i + 1 == layouts.size()) throw;
    }
  }
}

}  // namespace tavrix::inno
