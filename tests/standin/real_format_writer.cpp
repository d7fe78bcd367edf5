#include "real_format_writer.h"

#include <algorithm>
#include <bzlib.h>
#include <fstream>
#include <lzma.h>
#include <openssl/evp.h>
#include <zlib.h>

#include "innounp/inno/crypto/password.h"
#include "innounp/inno/crypto/xchacha20.h"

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

// A header block stored without compression, in checksummed 4096-byte chunks.
std::string Block(const std::string& data) {
  std::string framed;
  for (std::size_t at = 0; at < data.size(); at += 4096) {
    const std::string part = data.substr(at, 4096);
    Out crc;
    crc.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(part.data()), part.size())));
    framed += crc.s + part;
  }
  Out head;
  head.U32(static_cast<std::uint32_t>(framed.size()));
  head.U8(0);
  Out out;
  out.U32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(head.s.data()), 5)));
  return out.s + head.s + framed;
}

}  // namespace

std::string WriteRealFormatInstaller(const std::string& folder, const std::vector<RealFormatFile>& files,
                                     const RealFormatOptions& o) {
  const bool u = o.unicode;
  auto text = [&](const std::string& utf8) {
    return u ? tavrix::inno::PasswordBytes(utf8, true) : utf8;  // UTF-16LE or the bytes as given
  };
  const bool encrypted = !o.password.empty();
  const std::string salt = "pwsalt01";
  const std::string passwordBytes = u ? tavrix::inno::PasswordBytes(o.password, true) : o.password;

  const bool v64 = o.version64 && u;
  const bool v643 = v64 && o.version643;
  // 6.4: a key derived from the password, a random base nonce, a check value.
  const std::string keySalt = "key-salt-16bytes", baseNonce = "base-nonce-of-24-bytes!!";
  std::string key(32, '\0');
  if (v64 && o.iterations > 0 && o.iterations <= 1000000) {  // an absurd count is written, not run
    PKCS5_PBKDF2_HMAC(passwordBytes.data(), static_cast<int>(passwordBytes.size()),
                      reinterpret_cast<const unsigned char*>(keySalt.data()), 16, o.iterations, EVP_sha256(), 32,
                      reinterpret_cast<unsigned char*>(key.data()));
  }
  const std::uint32_t firstSlice = 0;
  // One chunk: its files back to back, compressed, then perhaps encrypted; its mark first.
  auto makeChunk = [&](const std::string& plain, std::uint32_t chunkOffset, std::uint64_t& packedSize) {
    std::string packed(plain.size() + plain.size() / 2 + 1024, '\0');
    if (o.method == RealFormatOptions::Method::kZlib) {
      uLongf n = packed.size();
      compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
      packed.resize(n);
    } else if (o.method == RealFormatOptions::Method::kLzma) {
      // Raw LZMA after its five property bytes: lc/lp/pb, then the dictionary size.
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
      BZ2_bzBuffToBuffCompress(packed.data(), &n, const_cast<char*>(plain.data()), static_cast<unsigned>(plain.size()), 9, 0, 0);
      packed.resize(n);
    }
    std::string chunk = "zlb\x1a";
    if (encrypted && v64) {
      tavrix::inno::XChaCha20(key, tavrix::inno::ChunkNonce(baseNonce, chunkOffset, firstSlice))
          .Crypt(packed.data(), packed.size());
    } else if (encrypted) {
      const std::string chunkSalt = "chunk-01";
      tavrix::inno::Arc4(tavrix::inno::ChunkKey(tavrix::inno::PasswordHash::kSha1, chunkSalt, passwordBytes), 1000)
          .Crypt(packed.data(), packed.size());
      chunk += chunkSalt;
    }
    packedSize = packed.size();
    return chunk + packed;
  };
  // Where each file's data lies: its chunk's offset and size, and its offset in the chunk.
  struct Placed {
    std::uint32_t chunkOffset;
    std::uint64_t chunkSize, offsetInChunk;
  };
  std::vector<Placed> placed;
  std::string chunk;  // all chunks back to back, as they lie after the slice header
  if (o.chunkPerFile) {
    for (const auto& f : files) {
      std::uint64_t size = 0;
      const auto offset = static_cast<std::uint32_t>(12 + chunk.size());
      chunk += makeChunk(f.bytes, offset, size);
      placed.push_back({offset, size, 0});
    }
  } else {
    std::string plain;
    std::uint64_t size = 0;
    for (const auto& f : files) placed.push_back({12, 0, plain.size()}), plain += f.bytes;
    chunk = makeChunk(plain, 12, size);
    for (auto& p : placed) p.chunkSize = size;
  }

  Out h;
  const char* const kTexts[] = {"AppName", "AppVerName", "AppId", "AppCopyright", "AppPublisher",
                                "AppPublisherURL", "AppSupportPhone", "AppSupportURL", "AppUpdatesURL",
                                "AppVersion", "DefaultDirName", "DefaultGroupName", "OutputBaseFilename"};
  for (const char* key : kTexts) {
    const std::string k = key;
    h.Str(text(k == "AppName" ? o.appName : k == "DefaultDirName" ? "{pf}\\" + o.appName : ""));
  }
  for (int i = 0; i < 7 + 4; ++i) h.Str("");  // uninstall .. user info, readme .. modify path
  h.Str("");                                  // CreateUninstallRegKey
  h.Str("");                                  // Uninstallable
  h.Str("");                                  // CloseApplicationsFilter
  if (u) h.Str(""), h.Str(""), h.Str("");     // SetupMutex, ChangesEnvironment, ChangesAssociations
  if (v64) h.Str(""), h.Str("");             // ArchitecturesAllowed, ArchitecturesInstallIn64BitMode
  if (v643) h.Str("");                        // CloseApplicationsFilterExcludes
  h.Str(""), h.Str(""), h.Str(""), h.Str(""); // license, info before/after, compiled code
  if (!u) h.Zeros(32);
  for (const std::uint32_t count : {1u, 0u, 0u, 0u, 0u, 0u, 0u, static_cast<std::uint32_t>(files.size()),
                                    static_cast<std::uint32_t>(files.size()), 0u, 0u, 0u, 0u, 0u, 0u, 0u})
    h.U32(count);
  h.Zeros(20);  // Windows versions
  if (!v64) h.Zeros(8);  // background colours
  if (!u) h.Zeros(4);
  if (u) h.U8(1), h.Zeros(8), h.U8(0);  // wizard style, sizes, image alpha
  if (v64) {
    std::string nonce = baseNonce;
    for (int k = 8; k < 12; ++k) nonce[k] = static_cast<char>(~nonce[k]);
    std::string test(4, '\0');
    tavrix::inno::XChaCha20(key, nonce).Crypt(test.data(), 4);
    h.Raw(encrypted ? test : std::string(4, '\0'));
    h.Raw(keySalt);
    h.U32(static_cast<std::uint32_t>(o.iterations));
    h.Raw(baseNonce);
  } else {
    const std::string checkHash = Digest(EVP_sha1(), "PasswordCheckHash" + salt + passwordBytes);
    h.Raw(encrypted ? checkHash : std::string(20, '\0'));
    h.Raw(salt);
  }
  h.U64(0);
  h.U32(1);                       // slices per disk
  h.U8(1), h.U8(0), h.U8(2);      // log mode, dir exists warning, privileges
  if (u) h.U8(0);                 // privilege overrides
  h.U8(1), h.U8(0);               // language dialog, detection
  h.U8(o.method == RealFormatOptions::Method::kZlib ? 1 : o.method == RealFormatOptions::Method::kBzip2 ? 2 : 3);
  if (!v64) h.U8(0), h.U8(0);     // architectures
  h.U8(0), h.U8(0);               // disable dir page, group page
  h.U64(0);                       // uninstall display size
  // Options: Password is bit 10 in 5.5.0 and 6.1.0, bit 6 in 6.4.0.1; EncryptionUsed bit
  // 37 (5.5.0 ANSI), 36 (6.1.0) or 31 (6.4.0.1); 47, 48 or 44 flags in all.
  const unsigned bits = v64 ? 44 : u ? 48 : 47;
  std::uint64_t options = 0;
  if (encrypted) options |= v64 ? (1ull << 6) | (1ull << 31) : (1ull << 10) | (1ull << (u ? 36 : 37));
  for (unsigned i = 0; i < (bits + 7) / 8; ++i) h.U8((options >> (8 * i)) & 0xFF);

  // The language.
  h.Str(text("english"));
  h.Str(tavrix::inno::PasswordBytes(o.languageName, true));
  for (int i = 0; i < 4; ++i) h.Str(text("Tahoma"));
  h.Str(""), h.Str(""), h.Str(""), h.Str("");  // messages, license, info before/after
  h.U32(0x0409);
  if (!u) h.U32(o.codepage);
  h.U32(8), h.U32(12), h.U32(12), h.U32(8);
  h.U8(0);

  for (std::size_t i = 0; i < files.size(); ++i) {
    h.Str(""), h.Str(text(files[i].destination)), h.Str(""), h.Str("");
    for (int k = 0; k < 6; ++k) h.Str("");
    h.Zeros(20);
    h.U32(static_cast<std::uint32_t>(i));
    h.U32(0), h.U64(0), h.U16(0xFFFF);
    h.U32(0);  // flags
    h.U8(0);   // user file
  }
  if (u) h.U32(0), h.U32(0);    // no wizard images
  else h.Str(""), h.Str("");
  if (o.method != RealFormatOptions::Method::kLzma) h.Str("");  // decompressor library
  if (encrypted && !v64) h.Str("");  // decryption library

  const std::size_t sliceSize = (chunk.size() + o.slices - 1) / std::max<std::size_t>(o.slices, 1);
  Out l;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    const std::uint32_t last = static_cast<std::uint32_t>((chunk.size() - 1) / sliceSize);
    l.U32(firstSlice), l.U32(last), l.U32(placed[i].chunkOffset);
    l.U64(placed[i].offsetInChunk), l.U64(f.bytes.size()), l.U64(placed[i].chunkSize);
    l.Raw(Digest(v64 ? EVP_sha256() : EVP_sha1(), f.bytes));
    l.U64(131000000000000000ull);  // a date in 2016
    l.U64(0);
    // TimeStampInUTC, ChunkCompressed and, when encrypted, ChunkEncrypted.
    if (v643) {
      l.U8((1u << 1) | (1u << 4) | (encrypted ? 1u << 3 : 0u));  // 5 flags, no sign mode
    } else {
      l.U16((1u << 2) | (1u << 7) | (encrypted ? 1u << 6 : 0u));
      if (v64) l.U8(0);  // sign mode
    }
  }

  std::string main = std::string(v643 ? "Inno Setup Setup Data (6.4.3)"
                                 : v64 ? "Inno Setup Setup Data (6.4.0.1)"
                                 : u ? "Inno Setup Setup Data (6.1.0) (u)" : "Inno Setup Setup Data (5.5.0)");
  main.resize(64, '\0');
  main += Block(h.s) + Block(l.s);
  const std::string path = folder + "/setup-0.bin";
  std::ofstream(path, std::ios::binary) << main;
  for (std::size_t at = 0, n = 1; at < chunk.size(); at += sliceSize, ++n) {
    const std::string payload = chunk.substr(at, sliceSize);
    Out slice;
    slice.Raw("idska32\x1a");
    slice.U32(static_cast<std::uint32_t>(12 + payload.size()));
    std::ofstream(folder + "/setup-" + std::to_string(n) + ".bin", std::ios::binary) << slice.s + payload;
  }
  return path;
}
