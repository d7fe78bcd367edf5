// Writes starting inputs for fuzz_inno_headers and fuzz_inno_blocks from real installers,
// and from installers of the test writer in every layout it knows (2.0 to 7.2, each
// method, plain and encrypted):
//   fuzz_inno_seeds <headers-folder> <blocks-folder> [installer...]
// Headers: the version byte, the main block's size, the two decoded header blocks; two
// small messages blocks; the encryption headers (from 6.5).
// Blocks: each stored header block (modes 0 and 1, 8 for zlib blocks) and the start of each installer's
// first chunk under its own method's mode.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <zlib.h>

#include "real_format_writer.h"

#include "innounp/inno/stream/byte_reader.h"
#include "innounp/inno/stream/header_block.h"
#include "innounp/inno/loader/loader_offsets.h"
#include "innounp/inno/records/setup_info.h"

using namespace tavrix::inno;

namespace {

// The index fuzz_inno_headers gives each version text of its table.
int VersionIndex(const SetupVersion& v) {
  if (v.value < V(3, 0, 0)) return 26;
  if (v.value < V(4, 0, 0)) return 25;
  if (v.value < V(4, 0, 9)) return 19;
  if (v.value < V(4, 0, 10)) return 20;
  if (v.value < V(4, 1, 5)) return 21;
  if (v.value < V(4, 2, 5)) return 22;
  if (v.value < V(4, 2, 6)) return 23;
  if (v.value < V(5, 0, 0)) return 24;
  if (v.value < V(5, 1, 2)) return 18;
  if (v.value >= V(7, 2, 0)) return 19;
  if (v.value >= V(7, 0, 0, 3)) return 16;
  if (v.value >= V(6, 7, 0)) return 15;
  if (v.value >= V(6, 6, 0)) return 14;
  if (v.value >= V(6, 5, 0)) return 13;
  if (v.value >= V(6, 4, 3)) return 8;
  if (v.value >= V(6, 4, 2)) return 9;
  if (v.value >= V(6, 4, 0)) return 6;
  if (v.value >= V(6, 3, 0)) return 5;
  if (v.value >= V(6, 0, 0)) return 4;
  if (v.value >= V(5, 5, 7)) return v.unicode ? 3 : 12;
  if (v.value >= V(5, 5, 0)) return v.unicode ? 11 : 2;
  if (v.value >= V(5, 3, 9)) return v.unicode ? 1 : 2;
  if (v.value < V(5, 2, 0)) return 10;
  return v.value >= V(5, 2, 3) ? 0 : 7;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A small messages block of `count` one-letter messages, as fuzz_inno_headers reads one
// after its first byte (0xF1: Unicode, 0xF0: ANSI).
std::string MessagesSeed(std::uint32_t count, bool unicode) {
  std::string body;
  for (std::uint32_t i = 0; i < count; ++i) body += unicode ? std::string("x\0\0\0", 4) : std::string("x\0", 2);
  std::string text = unicode ? "Inno Setup Messages (6.4.0) (u)" : "Inno Setup Messages (5.1.11)";
  text.resize(64, '\0');
  const auto total = static_cast<std::uint32_t>(64 + 16 + body.size());
  std::string header;
  for (const std::uint32_t v : {count, total, ~total,
                                static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                                 static_cast<uInt>(body.size())))})
    for (int k = 0; k < 4; ++k) header.push_back(static_cast<char>(v >> (8 * k)));
  return std::string(1, static_cast<char>(unicode ? 0xF1 : 0xF0)) + text + header + body;
}

// The seeds of one installer, named from `name`. `firstSlice`: where the data lies when
// the installer keeps it in slice files (setup-1.bin), else empty.
void WriteSeeds(const std::string& path, const std::string& name, const std::string& headers,
                const std::string& blocks, const std::string& firstSlice) {
  InputFile file;
  int error = 0;
  if (!file.Open(path, error)) return;
  const auto offsets = LocateSetupData(file);
  if (!offsets) return;
  const auto version = ParseSetupVersion(file.ReadAt(offsets->headers, kVersionTextSize));
  if (!version) return;
  try {
    // From 6.5 an encryption header comes first; from 6.7 block sizes take 64 bits.
    const bool encryptionHeader = version->value >= V(6, 5, 0);
    const std::uint64_t first = offsets->headers + kVersionTextSize + (encryptionHeader ? kEncryptionHeaderSize : 0);
    if (encryptionHeader)
      Write(headers + "/" + name + "-encryption",
            "\xE0" + file.ReadAt(offsets->headers + kVersionTextSize, kEncryptionHeaderSize));
    const bool wide = version->value >= V(6, 7, 0);
    // Up to 4.1.5 zlib blocks, before 4.0.9 with both sizes in their head.
    const bool zlib = version->value < V(4, 1, 6), sizePair = version->value < V(4, 0, 9);
    const std::size_t headSize = wide ? 13 : sizePair ? 12 : 9;
    auto readBlock = [&](std::uint64_t at) {
      return zlib ? ReadZlibHeaderBlock(file, at, sizePair) : ReadHeaderBlock(file, at, wide);
    };
    const HeaderBlock main = readBlock(first);
    const HeaderBlock locations = readBlock(main.end);
    const auto size = static_cast<std::uint32_t>(main.bytes.size());
    std::string seed(1, static_cast<char>(VersionIndex(*version)));
    for (int k = 0; k < 3; ++k) seed.push_back(static_cast<char>(size >> (8 * k)));
    Write(headers + "/" + name, seed + main.bytes + locations.bytes);

    for (const auto& [at, end] : {std::pair{first, main.end}, std::pair{main.end, locations.end}}) {
      const std::string head = file.ReadAt(at, headSize);
      const bool compressed = sizePair ? LoadU32(&head[4]) != 0xFFFFFFFFu : head[headSize - 1] != 0;
      const std::string mode(1, static_cast<char>(!compressed ? 0 : zlib ? 8 : 1));
      Write(blocks + "/" + name + "-block" + std::to_string(at), mode + file.ReadAt(at + headSize, end - at - headSize));
    }
    const SetupInfo info = ParseSetupInfo(*version, main.bytes, locations.bytes);
    if (info.locations.empty()) return;
    const FileLocation& l = info.locations.front();
    if (l.encrypted) return;  // the decoders would see ciphered bytes
    const auto method = l.compressed ? info.header.compression : Compression::kStored;
    const std::string mode(1, static_cast<char>(2 + static_cast<int>(method)));
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(l.chunkSize, 64 * 1024));
    // The chunk's data follows its four-byte mark.
    if (offsets->data != 0) {
      Write(blocks + "/" + name + "-chunk", mode + file.ReadAt(offsets->data + l.chunkOffset + 4, length));
    } else if (!firstSlice.empty()) {
      InputFile slice;
      if (slice.Open(firstSlice, error)) Write(blocks + "/" + name + "-chunk", mode + slice.ReadAt(l.chunkOffset + 4, length));
    }
  } catch (const FormatError& e) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
  }
}

// Installers of the test writer: every layout, under each method, plain and encrypted.
void WriteWrittenInstallerSeeds(const std::string& headers, const std::string& blocks) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("tavrix-inno-seeds-" + std::to_string(getpid()));
  const std::vector<RealFormatFile> files = {{"{app}\\readme.txt", std::string(3000, 'r') + "readme"},
                                             {"{app}\\bass.dll", "MZ newer", 2ull << 48},
                                             {"{app}\\bass.dll", "MZ older", 1ull << 48}};
  using Layout = RealFormatLayout;
  using Method = RealFormatOptions::Method;
  for (const Layout layout : {Layout::k2018, Layout::k305, Layout::k405, Layout::k4010, Layout::k426, Layout::k5100,
                              Layout::k5500, Layout::k5501, Layout::k6100, Layout::k6401, Layout::k643,
                              Layout::k652, Layout::k670, Layout::k7003, Layout::k720})
    for (const Method method : {Method::kZlib, Method::kBzip2, Method::kLzma, Method::kZstd})
      for (const bool encrypted : {false, true}) {
        if (method == Method::kZstd && layout != Layout::k720) continue;  // Zstandard came in 7.2
        // Before 4.1 neither LZMA nor encryption.
        if (layout < Layout::k426 && (method == Method::kLzma || encrypted)) continue;
        fs::remove_all(folder);
        fs::create_directories(folder);
        RealFormatOptions options;
        options.layout = layout;
        options.method = method;
        if (encrypted) options.password = "seed";
        const std::string setup = WriteRealFormatInstaller(folder.string(), files, options);
        std::string name = "written-" + RealFormatVersionName(layout) + "-" + std::to_string(static_cast<int>(method)) +
                           (encrypted ? "-encrypted" : "");
        std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '(' || c == ')'; }, '-');
        WriteSeeds(setup, name, headers, blocks, (folder / "setup-1.bin").string());
      }
  fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_inno_seeds <headers-folder> <blocks-folder> [installer...]\n");
    return 2;
  }
  Write(std::string(argv[1]) + "/messages-266", MessagesSeed(266, true));
  Write(std::string(argv[1]) + "/messages-207", MessagesSeed(207, false));
  WriteWrittenInstallerSeeds(argv[1], argv[2]);
  for (int i = 3; i < argc; ++i) WriteSeeds(argv[i], std::to_string(i - 2), argv[1], argv[2], "");
  return 0;
}
