#include "real_format_writer.h"

#include <algorithm>
#include <bzlib.h>
#include <fstream>
#include <lzma.h>
#include <openssl/evp.h>
#include <zlib.h>
#include <zstd.h>

#include "innounp/inno/crypto/password.h"
#include "innounp/inno/crypto/xchacha20.h"
#include "innounp/inno/records/setup_version.h"

namespace {

class Out {
 public:
  void U8(unsigned v) { s.push_back(static_cast<char>(v)); }
  void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8((v >> (8 * i)) & 0xFF);
  }
  void Raw(const std::string& b) { s += b; }
  void Zeros(std::size_t n) { s.append(n, '\0'); }
  void Str(const std::string& b) {
    U32(static_cast<std::uint32_t>(b.size()));
    s += b;
  }
  std::string s;
};

std::string Digest(const EVP_MD* md, const std::string& data) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(data.data(), data.size(), d, &n, md, nullptr);
  return std::string(reinterpret_cast<char*>(d), n);
}

using tavrix::inno::V;

// A header block's bytes in 4096-byte chunks, each led by its CRC-32.
std::string Framed(const std::string& data) {
  std::string framed;
  for (std::size_t at = 0; at < data.size(); at += 4096) {
    const std::string part = data.substr(at, 4096);
    Out crc;
    crc.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(part.data()), part.size())));
    framed += crc.s + part;
  }
  return framed;
}

// A header block stored without compression (or LZMA-compressed: `compressed`), in
// checksummed 4096-byte chunks. Its head (checksum, stored size, compressed flag) has a
// 64-bit size from 6.7.
std::string Block(const std::string& data, bool wideSize, bool compressed = false) {
  const std::string framed = Framed(data);
  Out head;
  if (wideSize) head.U64(framed.size());
  else head.U32(static_cast<std::uint32_t>(framed.size()));
  head.U8(compressed ? 1 : 0);
  Out out;
  out.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(head.s.data()), head.s.size())));
  return out.s + head.s + framed;
}

struct Layout {
  std::uint32_t v;     // as the reader numbers versions, V(a, b, c, d)
  bool unicode;
  const char* name;    // what the version text names: "5.5.0 (u)"
};

Layout Describe(RealFormatLayout layout) {
  switch (layout) {
    case RealFormatLayout::k2018: return {V(2, 0, 18), false, "2.0.18"};
    case RealFormatLayout::k305: return {V(3, 0, 5), false, "3.0.5"};
    case RealFormatLayout::k405: return {V(4, 0, 5), false, "4.0.5"};
    case RealFormatLayout::k4010: return {V(4, 0, 10), false, "4.0.10"};
    case RealFormatLayout::k426: return {V(4, 2, 6), false, "4.2.6"};
    case RealFormatLayout::k5100: return {V(5, 1, 0), false, "5.1.0"};
    case RealFormatLayout::k5500: return {V(5, 5, 0), false, "5.5.0"};
    case RealFormatLayout::k5501: return {V(5, 5, 0, 1), true, "5.5.0 (u)"};
    case RealFormatLayout::k6100: return {V(6, 1, 0), true, "6.1.0 (u)"};
    case RealFormatLayout::k6401: return {V(6, 4, 0, 1), true, "6.4.0.1"};
    case RealFormatLayout::k643: return {V(6, 4, 3), true, "6.4.3"};
    case RealFormatLayout::k652: return {V(6, 5, 2), true, "6.5.2"};
    case RealFormatLayout::k670: return {V(6, 7, 0), true, "6.7.0"};
    case RealFormatLayout::k7003: return {V(7, 0, 0, 3), true, "7.0.0.3"};
    case RealFormatLayout::k720: return {V(7, 2, 0), true, "7.2.0"};
  }
  return {V(6, 1, 0), true, "6.1.0 (u)"};
}

// Raw LZMA after its five property bytes (lc/lp/pb, then the dictionary size), zlib, bzip2
// or one Zstandard frame.
std::string Compressed(const std::string& plain, RealFormatOptions::Method method) {
  std::string packed(plain.size() + plain.size() / 2 + 1024, '\0');
  if (method == RealFormatOptions::Method::kZstd) {
    packed.resize(ZSTD_compress(packed.data(), packed.size(), plain.data(), plain.size(), 3));
  } else if (method == RealFormatOptions::Method::kZlib) {
    uLongf n = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    packed.resize(n);
  } else if (method == RealFormatOptions::Method::kLzma) {
    lzma_options_lzma lzma{};
    lzma_lzma_preset(&lzma, 2);
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &lzma}, {LZMA_VLI_UNKNOWN, nullptr}};
    Out props;
    props.U8((lzma.pb * 5 + lzma.lp) * 9 + lzma.lc);
    props.U32(lzma.dict_size);
    std::size_t n = 0;
    lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(),
                           reinterpret_cast<std::uint8_t*>(packed.data()), &n, packed.size());
    packed = props.s + packed.substr(0, n);
  } else {
    unsigned n = static_cast<unsigned>(packed.size());
    BZ2_bzBuffToBuffCompress(packed.data(), &n, const_cast<char*>(plain.data()), static_cast<unsigned>(plain.size()),
                             9, 0, 0);
    packed.resize(n);
  }
  return packed;
}

// The [Setup] options' bits that say "a password", (4.2.2 to 6.4) "files encrypted" and
// (before 4.1.5) "bzip2", and how many options the layout stores (from 6.7 padded to 57).
struct OptionBits {
  unsigned password, encryption, count, bzip = 0;
};

OptionBits SetupOptionBits(std::uint32_t v, bool unicode) {
  if (v >= V(6, 7, 0)) return {6, 0, 57};
  if (v >= V(6, 5, 0)) return {6, 0, 43};
  if (v >= V(6, 4, 0, 1)) return {6, 31, 44};
  if (v >= V(6, 0, 0)) return {10, 36, 48};
  if (v >= V(5, 5, 0)) return {10, 37, unicode ? 46u : 47u};
  if (v >= V(5, 1, 0)) return {13, 41, 43};  // Uninstallable and the page switches are options still
  if (v >= V(4, 2, 6)) return {13, 41, 42};  // no ChangesEnvironment yet
  // 3.0.5 ends with RestartIfNeededByRun; 2.0.18 has AdminPrivilegesRequired and
  // AlwaysCreateUninstallIcon before ChangesAssociations and ends with AllowUNCPath.
  if (v < V(3, 0, 0)) return {14, 0, 36, 34};
  if (v < V(4, 0, 0)) return {14, 0, 38, 32};
  // 4.0: DisableAppendDir before Password, BzipUsed after AlwaysShowGroupOnReadyPage; 4.0.10
  // ends with AllowCancelDuringInstall, 4.0.5 with ShowLanguageDialog, DetectLanguageUsingLocale.
  return {14, 0, v >= V(4, 0, 10) ? 40u : 41u, 32};
}

// The head of a header block before 4.0.9: CRC-32, compressed size (all ones when stored
// as it is) and decoded size; the stored bytes are framed as later.
std::string SizePairBlock(const std::string& data) {
  const std::string packed = Compressed(data, RealFormatOptions::Method::kZlib);
  const std::string framed = Framed(packed);
  Out head;
  head.U32(static_cast<std::uint32_t>(packed.size()));
  head.U32(static_cast<std::uint32_t>(data.size()));
  Out out;
  out.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(head.s.data()), head.s.size())));
  return out.s + head.s + framed;
}

// A header block of 4.0.9 to 4.1.5: the later head, its stream zlib.
std::string ZlibBlock(const std::string& data) {
  const std::string framed = Framed(Compressed(data, RealFormatOptions::Method::kZlib));
  Out head;
  head.U32(static_cast<std::uint32_t>(framed.size()));
  head.U8(1);
  Out out;
  out.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(head.s.data()), head.s.size())));
  return out.s + head.s + framed;
}

// An ANSI installer hashes the password in its code page. Written here for letters up to
// U+00FF only, which Windows-1252 keeps at their own numbers.
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size())
      out += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    else
      out += utf8[i];
  }
  return out;
}

// Before 6.3: a set whose first bit stands for an unknown processor.
unsigned ArchitectureSet(const std::string& names) {
  unsigned set = 0;
  const char* const kNames[] = {"x86", "x64", "ia64", "arm64"};
  for (unsigned i = 0; i < 4; ++i)
    if ((" " + names + " ").find(std::string(" ") + kNames[i] + " ") != std::string::npos) set |= 1u << (i + 1);
  return set;
}

// The loader of 4.x: "Inno", the table's offset and its complement at 0x30; the data, the
// setup program, the headers, then the offset table at the end ("rDlPtS05" from 4.0.3,
// "06" with the table's CRC-32 from 4.0.10, "07" without the program's stored size from
// 4.1.6, its program then a header block: none written).
std::string WriteSetupExe(const std::string& folder, std::uint32_t v, const std::string& data,
                          const std::string& headers, const std::string& program) {
  std::string file(0x40, '\0');
  file.replace(0, 2, "MZ");
  const std::uint64_t dataAt = file.size();
  file += data;
  std::string stored;
  if (!program.empty() && v < V(4, 1, 6)) stored = Compressed(program, RealFormatOptions::Method::kZlib);
  const std::uint64_t programAt = file.size();
  file += stored;
  const std::uint64_t headersAt = file.size();
  file += headers;
  const auto tableAt = static_cast<std::uint32_t>(file.size());
  Out t;
  const char generation = v >= V(4, 1, 6) ? '7' : v >= V(4, 0, 10) ? '6' : v >= V(4, 0, 3) ? '5' : '2';
  t.Raw(std::string("rDlPtS0") + generation + "\x87" "eVx");
  const std::size_t tableSize = generation == '6' || generation == '2' ? 44 : 40;
  t.U32(static_cast<std::uint32_t>(file.size() + tableSize));  // the whole file
  t.U32(static_cast<std::uint32_t>(stored.empty() ? 0 : programAt));
  if (generation != '7') t.U32(static_cast<std::uint32_t>(stored.size()));
  t.U32(static_cast<std::uint32_t>(stored.empty() ? 0 : program.size()));
  // The program's CRC-32, Adler-32 in the table of 2.0 and 3.0.
  const auto* programBytes = reinterpret_cast<const Bytef*>(program.data());
  t.U32(stored.empty() ? 0
                       : static_cast<std::uint32_t>(generation == '2' ? adler32(1, programBytes, program.size())
                                                                       : crc32(0, programBytes, program.size())));
  if (generation == '2') t.U32(0);  // the loader's messages: none written
  t.U32(static_cast<std::uint32_t>(headersAt)), t.U32(static_cast<std::uint32_t>(dataAt));
  if (generation == '6' || generation == '7')
    t.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(t.s.data()), t.s.size())));
  file += t.s;
  Out mark;
  mark.Raw("Inno"), mark.U32(tableAt), mark.U32(~tableAt);
  file.replace(0x30, 12, mark.s);
  const std::string path = folder + "/setup.exe";
  std::ofstream(path, std::ios::binary) << file;
  return path;
}

}  // namespace

std::string RealFormatVersionName(RealFormatLayout layout) { return Describe(layout).name; }

std::string WriteRealFormatInstaller(const std::string& folder, const std::vector<RealFormatFile>& files,
                                     const RealFormatOptions& o) {
  const Layout layout = Describe(o.layout);
  const std::uint32_t v = layout.v;
  const bool u = layout.unicode;
  auto text = [&](const std::string& utf8) {
    return u ? tavrix::inno::PasswordBytes(utf8, true) : utf8;  // UTF-16LE or the bytes as given
  };
  const bool encrypted = !o.password.empty();
  const std::string salt = "pwsalt01";
  const std::string passwordBytes = u ? tavrix::inno::PasswordBytes(o.password, true) : Latin1(o.password);

  const bool derivedKey = v >= V(6, 4, 0);          // PBKDF2-SHA256 and XChaCha20
  const bool encryptionHeader = v >= V(6, 5, 0);    // the key derivation before the blocks
  const bool wideOffset = v >= V(6, 5, 2);          // 64-bit chunk offsets
  const bool wideBlocks = v >= V(6, 7, 0);          // 64-bit block sizes, eight-byte flag sets
  const bool sha1 = v >= V(5, 3, 9);                // SHA-1 checks; MD5 before, CRC-32 before 4.2
  const bool md5 = v >= V(4, 2, 0);
  const bool exe = o.setupExe && v < V(5, 0, 0);    // the data inside setup.exe, no slices
  // 6.4: a key derived from the password, a random base nonce, a check value.
  const std::string keySalt = "key-salt-16bytes", baseNonce = "base-nonce-of-24-bytes!!";
  std::string key(32, '\0');
  if (derivedKey && o.iterations > 0 && o.iterations <= 1000000) {  // an absurd count is written, not run
    PKCS5_PBKDF2_HMAC(passwordBytes.data(), static_cast<int>(passwordBytes.size()),
                      reinterpret_cast<const unsigned char*>(keySalt.data()), 16, o.iterations, EVP_sha256(), 32,
                      reinterpret_cast<unsigned char*>(key.data()));
  }
  std::string passwordTest(4, '\0');
  if (derivedKey && encrypted) {
    std::string nonce = baseNonce;
    for (int k = 8; k < 12; ++k) nonce[k] = static_cast<char>(~nonce[k]);
    tavrix::inno::XChaCha20(key, nonce).Crypt(passwordTest.data(), 4);
  }
  const std::uint32_t firstSlice = 0;
  // One chunk: its files back to back, compressed, then perhaps encrypted; its mark first.
  auto makeChunk = [&](const std::string& plain, std::uint64_t chunkOffset, std::uint64_t& packedSize) {
    std::string packed = Compressed(plain, o.method);
    std::string chunk = "zlb\x1a";
    if (encrypted && derivedKey) {
      tavrix::inno::XChaCha20(key, tavrix::inno::ChunkNonce(baseNonce, chunkOffset, firstSlice, wideOffset))
          .Crypt(packed.data(), packed.size());
    } else if (encrypted) {
      const std::string chunkSalt = "chunk-01";
      const auto kind = sha1 ? tavrix::inno::PasswordHash::kSha1 : tavrix::inno::PasswordHash::kMd5;
      tavrix::inno::Arc4(tavrix::inno::ChunkKey(kind, chunkSalt, passwordBytes), 1000)
          .Crypt(packed.data(), packed.size());
      chunk += chunkSalt;
    }
    packedSize = packed.size();
    return chunk + packed;
  };
  // Where each file's data lies: its chunk's offset and size, and its offset in the chunk.
  struct Placed {
    std::uint64_t chunkOffset, chunkSize, offsetInChunk;
  };
  // The files with data of their own, in order; an entry that shares an earlier file's data
  // points to that file's location.
  std::vector<RealFormatFile> stored;
  std::vector<std::uint32_t> locationOf;
  for (const auto& f : files) {
    if (f.sameDataAs >= 0) {
      locationOf.push_back(locationOf.at(static_cast<std::size_t>(f.sameDataAs)));
      continue;
    }
    locationOf.push_back(static_cast<std::uint32_t>(stored.size()));
    stored.push_back(f);
  }
  // A slice's head: its mark and total size, the size 64-bit from 6.5.2.
  const std::uint64_t sliceHead = wideOffset ? 16 : 12;
  const std::uint64_t dataStart = exe ? 0 : sliceHead + o.dataGap;  // chunks count from the data's start
  std::vector<Placed> placed;
  std::string chunk;  // all chunks back to back, as they lie after the slice header
  if (o.chunkPerFile || v < V(4, 0, 1)) {
    for (const auto& f : stored) {
      std::uint64_t size = 0;
      const std::uint64_t offset = dataStart + chunk.size();
      chunk += makeChunk(f.bytes, offset, size);
      placed.push_back({offset, size, 0});
    }
  } else {
    std::string plain;
    std::uint64_t size = 0;
    for (const auto& f : stored) placed.push_back({dataStart, 0, plain.size()}), plain += f.bytes;
    chunk = makeChunk(plain, dataStart, size);
    for (auto& p : placed) p.chunkSize = size;
  }

  Out h;
  // The [Setup] texts, in the order each version stores them.
  auto setupText = [&](const std::string& key) {
    h.Str(text(key == "AppName" ? o.appName : key == "DefaultDirName" ? "{pf}\\" + o.appName : ""));
  };
  for (const char* key : {"AppName", "AppVerName", "AppId", "AppCopyright", "AppPublisher", "AppPublisherURL"})
    setupText(key);
  if (v >= V(5, 1, 13)) setupText("AppSupportPhone");
  for (const char* key : {"AppSupportURL", "AppUpdatesURL", "AppVersion", "DefaultDirName", "DefaultGroupName"})
    setupText(key);
  if (v < V(3, 0, 0)) setupText("UninstallIconName");
  setupText("OutputBaseFilename");
  const bool textsLast = v >= V(5, 2, 5);  // licence, info texts and compiled code after the others
  if (!textsLast) h.Str(""), h.Str(""), h.Str("");  // licence, info before/after
  // uninstall files dir .. app mutex, user info name and organisation (3.0), serial (4.0)
  for (int i = 0; i < (v >= V(4, 0, 0) ? 7 : v >= V(3, 0, 0) ? 6 : 4); ++i) h.Str("");
  if (!textsLast && v >= V(4, 0, 0)) h.Str("");     // compiled code
  if (v >= V(4, 2, 4))
    for (int i = 0; i < 4; ++i) h.Str("");          // readme .. modify path
  int more = 0;
  if (v >= V(5, 3, 8)) ++more;                      // CreateUninstallRegKey
  if (v >= V(5, 3, 10)) ++more;                     // Uninstallable
  if (v >= V(5, 5, 0)) ++more;                      // CloseApplicationsFilter
  if (v >= V(5, 5, 6)) ++more;                      // SetupMutex
  if (v >= V(5, 6, 1)) more += 2;                   // ChangesEnvironment, ChangesAssociations
  for (int i = 0; i < more; ++i) h.Str("");
  if (v >= V(6, 3, 0)) h.Str(text(o.architecturesAllowed)), h.Str(text(o.architecturesInstallIn64BitMode));
  more = 0;
  if (v >= V(6, 4, 2)) ++more;                      // CloseApplicationsFilterExcludes
  if (v >= V(6, 5, 0)) ++more;                      // the 7-Zip library's name
  if (v >= V(6, 7, 0)) more += 5;                   // the five UsePrevious... switches
  for (int i = 0; i < more; ++i) h.Str("");
  if (textsLast) h.Str(""), h.Str(""), h.Str(""), h.Str("");  // licence, info before/after, compiled code
  if (!u && v >= V(2, 0, 6)) h.Zeros(32);           // the code page's lead bytes
  std::vector<std::uint32_t> counts;
  if (v >= V(4, 0, 0)) counts.push_back(1);         // languages; before, always one
  if (v >= V(4, 2, 1)) counts.push_back(0);         // custom messages
  if (v >= V(4, 1, 0)) counts.push_back(0);         // permissions
  for (int i = 0; i < 4; ++i) counts.push_back(0);  // types, components, tasks, dirs
  if (v >= V(6, 5, 0)) counts.push_back(0);                   // signature keys
  for (const std::uint32_t count : {static_cast<std::uint32_t>(files.size()), static_cast<std::uint32_t>(stored.size()),
                                    0u, 0u, 0u, 0u, 0u, 0u, 0u})
    counts.push_back(count);
  for (const std::uint32_t count : counts) h.U32(count);
  if (v >= V(7, 0, 0, 3)) h.U32(0);                 // compiled code version
  h.Zeros(20);                                      // Windows versions
  if (v < V(6, 4, 0, 1)) h.Zeros(8);                // background colours
  if (v < V(5, 5, 7)) h.Zeros(4);                   // wizard image background colour
  if (v < V(5, 0, 4)) h.Zeros(4);                   // small image background colour
  if (v >= V(6, 6, 0)) h.Zeros(8), h.U8(0);         // wizard sizes, dark style
  else if (v >= V(6, 0, 0)) h.U8(1), h.Zeros(8);    // wizard style (modern), sizes
  if (v >= V(5, 5, 7)) h.U8(0);                     // image alpha format
  if (v >= V(6, 5, 2)) h.Zeros(8);                  // image background colours
  if (v >= V(6, 6, 0)) h.Zeros(8);                  // the same in dark mode
  if (v >= V(6, 7, 0)) h.Zeros(8);                  // wizard background colour, light and dark
  if (v >= V(6, 6, 1)) h.U8(255);                   // image opacity
  if (v >= V(6, 7, 0)) h.U8(255), h.U8(0);          // background image opacity, control styling
  if (encryptionHeader) {
    // the password test is in the encryption header
  } else if (derivedKey) {
    h.Raw(passwordTest);
    h.Raw(keySalt);
    h.U32(static_cast<std::uint32_t>(o.iterations));
    h.Raw(baseNonce);
  } else if (!md5) {
    h.Zeros(4);                                     // the password's CRC-32: no password here
  } else {
    const std::string checkHash = Digest(sha1 ? EVP_sha1() : EVP_md5(), "PasswordCheckHash" + salt + passwordBytes);
    h.Raw(encrypted ? checkHash : std::string(sha1 ? 20 : 16, '\0'));
    h.Raw(salt);
  }
  if (v >= V(4, 0, 0)) h.U64(0), h.U32(1);          // extra disk space, slices per disk
  else h.U32(0);                                    // extra disk space, 32-bit
  if (v < V(5, 0, 0)) h.U8(0);                      // install mode
  h.U8(1);                                          // log mode
  if (v < V(5, 0, 0)) h.U8(1);                      // uninstall style
  h.U8(0);                                          // dir exists warning
  if (v >= V(3, 0, 4)) h.U8(2);                     // privileges
  if (v >= V(5, 7, 0)) h.U8(0);                     // privilege overrides
  if (v >= V(4, 0, 10)) h.U8(1), h.U8(0);           // language dialog, detection
  using Method = RealFormatOptions::Method;
  if (v >= V(4, 2, 6))                              // compression; before 4.1.5 an option
    h.U8(o.method == Method::kZlib ? 1 : o.method == Method::kBzip2 ? 2 : o.method == Method::kZstd ? 5 : 3);
  if (v >= V(5, 1, 0) && v < V(6, 3, 0))            // architectures, allowed and in 64-bit mode
    h.U8(ArchitectureSet(o.architecturesAllowed)), h.U8(ArchitectureSet(o.architecturesInstallIn64BitMode));
  if (v >= V(5, 3, 3)) h.U8(0), h.U8(0);            // disable dir page, group page
  if (v >= V(5, 5, 0)) h.U64(0);                    // uninstall display size
  else if (v >= V(5, 3, 6)) h.U32(0);
  if (v == V(5, 5, 0, 1)) h.U8(0);                  // the variant's extra byte
  const OptionBits bits = SetupOptionBits(v, u);
  std::uint64_t options = 0;
  if (encrypted) {
    options |= 1ull << bits.password;
    if (bits.encryption) options |= 1ull << bits.encryption;
  }
  if (bits.bzip && o.method == RealFormatOptions::Method::kBzip2) options |= 1ull << bits.bzip;
  for (unsigned i = 0; i < (bits.count + 7) / 8; ++i) h.U8((options >> (8 * i)) & 0xFF);

  // The language; from 6.6 without the title and copyright fonts.
  const bool from66 = v >= V(6, 6, 0);
  // Before 4.2.2 the language's name is in its code page, which its identifier implies.
  const bool storedCodepage = v >= V(4, 2, 2);
  if (v >= V(4, 0, 0)) h.Str(text("english"));  // before, the one language had no name
  h.Str(storedCodepage ? tavrix::inno::PasswordBytes(o.languageName, true) : Latin1(o.languageName));
  for (int i = 0; i < (from66 ? 2 : 4); ++i) h.Str(text("Tahoma"));
  if (v >= V(4, 0, 0)) h.Str("");              // messages; before, in the loader
  if (v >= V(4, 0, 1)) h.Str(""), h.Str(""), h.Str("");  // license, info before/after
  if (from66) h.U16(0x0409);
  else h.U32(0x0409);
  if (!u && storedCodepage) h.U32(o.codepage);
  if (from66) h.U32(8), h.U32(0), h.U32(0), h.U32(12);  // dialog font size, its base scale, welcome
  else if (v < V(4, 1, 0)) h.U32(8), h.U32(13), h.U32(12), h.U32(12), h.U32(8);  // with its standard height
  else h.U32(8), h.U32(12), h.U32(12), h.U32(8);
  if (v >= V(5, 2, 3)) h.U8(0);                // right to left

  // No wizard images, and the decompressor library (bzip2's, zlib's from 4.2.6) and the
  // decryption library: after the entries from 4.0, before them until then.
  auto imagesAndLibraries = [&] {
    const int imageLists = v >= V(6, 7, 0) ? 6 : v >= V(6, 6, 0) ? 4 : 2;
    for (int k = 0; k < imageLists; ++k) {
      if (v >= V(5, 6, 0)) h.U32(0);
      else h.Str("");
    }
    using Method = RealFormatOptions::Method;  // the decompressor library
    if (o.method == Method::kBzip2 || o.method == Method::kZstd || (o.method == Method::kZlib && v >= V(4, 2, 6)))
      h.Str("");
    if (encrypted && !derivedKey && v != V(5, 5, 0, 1)) h.Str("");
  };
  if (v < V(4, 0, 0)) imagesAndLibraries();

  // The [Files] entries: one for each file, each with a location of its own.
  // 2.0.18 stores sixteen flags, two bytes.
  const unsigned flagBytes = wideBlocks ? 8 : v >= V(6, 5, 0) ? 5 : v < V(3, 0, 0) ? 2 : 4;
  for (std::size_t i = 0; i < files.size(); ++i) {
    h.Str(""), h.Str(text(files[i].destination)), h.Str("");  // source, destination, font
    if (v >= V(5, 2, 5)) h.Str("");                            // assembly name
    // components, tasks, languages (from 4.0.1), check, after and before install (from 4.1)
    for (int k = 0; k < (v >= V(4, 1, 0) ? 6 : v >= V(4, 0, 1) ? 4 : v >= V(4, 0, 0) ? 3 : 2); ++k) h.Str("");
    if (v >= V(6, 5, 0)) {
      for (int k = 0; k < 5; ++k) h.Str("");  // excludes, download source, user, password, archive password
      h.Str(""), h.Zeros(32), h.U8(0);        // verification: allowed keys, SHA-256, none
    }
    h.Zeros(20);
    h.U32(locationOf[i]);
    h.U32(0);                                  // attributes
    if (v >= V(4, 0, 0)) h.U64(0);             // external size
    else h.U32(0);
    if (v < V(3, 0, 5)) h.U8(3);               // copy mode: always skip if same or older, no flags
    if (v >= V(4, 1, 0)) h.U16(0xFFFF);        // no permissions
    if (v >= V(7, 0, 0, 3)) h.U8(0);           // bitness: the install's default
    std::uint64_t flags = 0;
    if (files[i].compareTimestamp) flags |= 1u << 7;
    for (unsigned k = 0; k < flagBytes; ++k) h.U8((flags >> (8 * k)) & 0xFF);
    h.U8(0);                                   // user file
  }
  if (v >= V(4, 0, 0)) imagesAndLibraries();

  const std::size_t sliceSize = (chunk.size() + o.slices - 1) / std::max<std::size_t>(o.slices, 1);
  Out l;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto& f = stored[i];
    const std::uint32_t last = static_cast<std::uint32_t>((chunk.size() - 1) / sliceSize);
    const std::uint32_t base = v < V(4, 0, 0) ? 1 : 0;  // slices counted from 1 before 4.0
    l.U32(firstSlice + base), l.U32(last + base);
    if (wideOffset) l.U64(placed[i].chunkOffset);
    else l.U32(static_cast<std::uint32_t>(placed[i].chunkOffset));
    if (v >= V(4, 0, 1)) l.U64(placed[i].offsetInChunk);
    if (v >= V(4, 0, 0)) l.U64(f.bytes.size()), l.U64(placed[i].chunkSize);
    else l.U32(static_cast<std::uint32_t>(f.bytes.size())), l.U32(static_cast<std::uint32_t>(placed[i].chunkSize));
    if (md5) {
      l.Raw(Digest(derivedKey ? EVP_sha256() : sha1 ? EVP_sha1() : EVP_md5(), f.bytes));
    } else {
      const auto* bytes = reinterpret_cast<const Bytef*>(f.bytes.data());
      l.U32(static_cast<std::uint32_t>(v >= V(4, 0, 1) ? crc32(0, bytes, f.bytes.size()) : adler32(1, bytes, f.bytes.size())));
    }
    l.U64(static_cast<std::uint64_t>(f.fileTime));
    l.U32(static_cast<std::uint32_t>(f.version >> 32)), l.U32(static_cast<std::uint32_t>(f.version));
    const bool versioned = f.version != 0;
    if (v >= V(6, 4, 3)) {
      // VersionInfoValid, TimeStampInUTC, CallInstructionOptimized, ChunkEncrypted, ChunkCompressed.
      l.U8((versioned ? 1u : 0u) | (1u << 1) | (1u << 4) | (encrypted ? 1u << 3 : 0u));
    } else if (v < V(4, 2, 0)) {
      // VersionInfoValid, VersionInfoNotValid, TimeStampInUTC (from 4.0.10); every chunk compressed.
      l.U8((versioned ? 1u : 2u) | (v >= V(4, 0, 10) ? 1u << 2 : 0u));
    } else {
      // VersionInfoValid, VersionInfoNotValid, TimeStampInUTC, IsUninstallerExe, CallInstructionOptimized,
      // Touch, ChunkEncrypted, ChunkCompressed, then SolidBreak (from 5.1.13) and two sign flags.
      const unsigned locationFlags = (versioned ? 1u : 2u) | (1u << 2) | (1u << 7) | (encrypted ? 1u << 6 : 0u);
      if (v >= V(5, 1, 13)) l.U16(locationFlags);
      else l.U8(locationFlags);
      if (v >= V(6, 3, 0)) l.U8(0);  // sign mode
    }
  }

  // "Inno Setup Setup Data (5.5.0) (u)": the version in brackets, then the Unicode mark.
  std::string main = "Inno Setup Setup Data (" + std::string(layout.name);
  const auto mark = main.find(" (u)");
  main = mark == std::string::npos ? main + ")" : main.substr(0, mark) + ") (u)";
  if (!o.versionText.empty()) main = o.versionText;
  main.resize(64, '\0');
  if (encryptionHeader) {
    Out e;
    e.U8(encrypted ? 1 : 0);  // files encrypted, or nothing
    e.Raw(keySalt);
    e.U32(static_cast<std::uint32_t>(o.iterations));
    e.Raw(baseNonce);
    e.Raw(passwordTest);
    Out crc;
    crc.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.s.data()), e.s.size())));
    main += crc.s + e.s;
  }
  if (v < V(4, 0, 9)) main += SizePairBlock(h.s) + SizePairBlock(l.s);
  else if (v < V(4, 1, 6)) main += ZlibBlock(h.s) + ZlibBlock(l.s);
  else main += Block(h.s, wideBlocks) + Block(l.s, wideBlocks);
  if (exe) return WriteSetupExe(folder, v, chunk, main, o.setupProgram);
  const std::string path = folder + "/setup-0.bin";
  std::ofstream(path, std::ios::binary) << main;
  for (std::size_t at = 0, n = 1; at < chunk.size(); at += sliceSize, ++n) {
    const std::string payload = chunk.substr(at, sliceSize);
    const std::uint64_t gap = n == 1 ? o.dataGap : 0;
    Out slice;
    slice.Raw(wideOffset ? "idskb32\x1a" : "idska32\x1a");
    if (wideOffset) slice.U64(sliceHead + gap + payload.size());
    else slice.U32(static_cast<std::uint32_t>(sliceHead + gap + payload.size()));
    std::ofstream file(folder + "/setup-" + std::to_string(n) + ".bin", std::ios::binary);
    file << slice.s;
    file.seekp(static_cast<std::streamoff>(sliceHead + gap));  // past the hole
    file << payload;
  }
  return path;
}

std::string RealFormatHeaderBlock(const std::string& data, bool wideSize, std::uint32_t lzmaDictionary) {
  if (lzmaDictionary == 0) return Block(data, wideSize);
  std::string packed = Compressed(data, RealFormatOptions::Method::kLzma);
  for (int i = 0; i < 4; ++i) packed[1 + i] = static_cast<char>((lzmaDictionary >> (8 * i)) & 0xFF);
  return Block(packed, wideSize, true);
}
