// Stored file data: chunks in the installer itself or spread over slice files, with
// each compression method.
#include <gtest/gtest.h>

#include <bzlib.h>
#include <filesystem>
#include <fstream>
#include <lzma.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "innounp/inno/stream/chunk_reader.h"
#include "support/temp_folder.h"

using namespace tavrix::inno;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of this statement, before any
// reader opens the file.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Builds at least 300000 bytes of short repeating lines, so every method compresses it and
// ExpectFiles' reads at 0 and from 200000 both fall inside it.
std::string Data() {
  std::string s;
  for (int i = 0; s.size() < 300000; ++i) s += "line " + std::to_string(i % 977) + "\n";
  return s;
}

std::string Compress(Compression method, const std::string& data) {
  std::string out(data.size() + 4096, '\0');
  switch (method) {
    case Compression::kStored: return data;
    case Compression::kZlib: {
      uLongf size = out.size();
      compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
      out.resize(size);
      return out;
    }
    case Compression::kBzip2: {
      unsigned size = static_cast<unsigned>(out.size());
      BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.data()), static_cast<unsigned>(data.size()), 9, 0, 0);
      out.resize(size);
      return out;
    }
    case Compression::kLzma1:
    // Both LZMA variants use preset 6 with the dictionary set to 1 << 20 = 1048576 bytes; the raw
    // encoder writes no header, so the properties the reader needs are put in front below.
    case Compression::kLzma2: {
      lzma_options_lzma options;
      lzma_lzma_preset(&options, 6);
      options.dict_size = 1 << 20;
      const bool two = method == Compression::kLzma2;
      const lzma_filter filters[2] = {{two ? LZMA_FILTER_LZMA2 : LZMA_FILTER_LZMA1, &options},
                                      {LZMA_VLI_UNKNOWN, nullptr}};
      std::size_t written = 0;
      lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                             reinterpret_cast<uint8_t*>(out.data()), &written, out.size());
      out.resize(written);
      std::string props;
      if (two) {
        props = std::string(1, '\x10');  // 1 MiB
      } else {
        props = std::string(5, '\0');
        // The property byte packs lc, lp and pb: with the preset's lc 3, lp 0, pb 2 it is
        // (2*5+0)*9+3 = 93, followed by the dictionary size little-endian, here 00 00 10 00.
        props[0] = static_cast<char>((options.pb * 5 + options.lp) * 9 + options.lc);
        for (int i = 0; i < 4; ++i) props[1 + i] = static_cast<char>(options.dict_size >> (8 * i));
      }
      return props + out;
    }
  }
  return {};
}

// A slice file: up to 6.5.1 "idska32" and a 32-bit total size, from 6.5.2 "idskb32" and
// a 64-bit one.
std::string SliceFile(const std::string& payload, bool wide = false) {
  // The total size counts the header itself, 12 bytes narrow or 16 wide, so a 100-byte payload
  // gives 112 in a narrow file; the chunk offsets below skip these header bytes.
  std::string s = wide ? "idskb32\x1a" : "idska32\x1a";
  const std::uint64_t total = (wide ? 16 : 12) + payload.size();
  for (int i = 0; i < (wide ? 8 : 4); ++i) s.push_back(static_cast<char>(total >> (8 * i)));
  return s + payload;
}

// Reads two files of the chunk: one at its start, one further in.
void ExpectFiles(SliceReader& slices, const FileLocation& where, Compression method, const std::string& data) {
  // The reader is told the unpacked size is data.size(); after 1000 bytes read and 199000 skipped
  // it stands at 200000, the second read takes the rest, so one more byte must report kEndsEarly.
  ChunkReader chunk(slices, where, method, data.size());
  ASSERT_EQ(chunk.Open(), DataStatus::kOk);
  std::string first(1000, '\0'), second(data.size() - 200000, '\0');
  ASSERT_EQ(chunk.Read(first.data(), first.size()), DataStatus::kOk);
  ASSERT_EQ(chunk.Skip(200000 - 1000), DataStatus::kOk);
  ASSERT_EQ(chunk.Read(second.data(), second.size()), DataStatus::kOk);
  EXPECT_EQ(first, data.substr(0, 1000));
  EXPECT_EQ(second, data.substr(200000));
  char beyond = 0;
  EXPECT_EQ(chunk.Read(&beyond, 1), DataStatus::kEndsEarly);
}

TEST(ChunkReader, EveryMethodInsideTheInstaller) {
  const std::string data = Data();
  for (const auto method : {Compression::kStored, Compression::kZlib, Compression::kBzip2,
                            Compression::kLzma1, Compression::kLzma2}) {
    tavrix::test::TempFolder scratch;
    // chunkSize below leaves out the four-byte mark, and only kStored is marked as uncompressed.
    const std::string stored = "zlb\x1a" + Compress(method, data);
    const std::string prefix(333, 'P');
    Write(scratch / "setup.exe", prefix + stored);
    // The chunk lies after a 333-byte prefix, passed to the slice reader as the data offset; a
    // fresh folder per method keeps the files apart.
    SliceReader slices(scratch / "setup.exe", prefix.size(), 1, nullptr);
    FileLocation where;
    where.chunkSize = stored.size() - 4;
    where.compressed = method != Compression::kStored;
    SCOPED_TRACE(CompressionName(method));
    ExpectFiles(slices, where, method, data);
  }
}

TEST(ChunkReader, WideSliceHeadersOf652) {
  tavrix::test::TempFolder scratch;
  const std::string data = Data();
  const std::string stored = "zlb\x1a" + Compress(Compression::kZlib, data);
  const std::size_t cut = stored.size() / 2;
  Write(scratch / "setup-1.bin", SliceFile(stored.substr(0, cut), true));
  Write(scratch / "setup-2.bin", SliceFile(stored.substr(cut), true));
  // The path names slice 0 with offset 0, yet the data comes from setup-1.bin and setup-2.bin,
  // each half behind a wide header, so the chunk starts 16 bytes in.
  SliceReader slices(scratch / "setup-0.bin", 0, 1, nullptr);
  FileLocation where;
  where.lastSlice = 1;
  where.chunkOffset = 16;
  where.chunkSize = stored.size() - 4;
  where.compressed = true;
  ExpectFiles(slices, where, Compression::kZlib, data);
}

TEST(ChunkReader, AChunkRunsOnIntoTheNextSlice) {
  tavrix::test::TempFolder scratch;
  const std::string data = Data();
  const std::string stored = "zlb\x1a" + Compress(Compression::kZlib, data);
  const std::size_t cut = stored.size() / 3;
  // Fifty filler bytes come before the chunk, so chunkOffset is the 12-byte narrow header plus 50
  // = 62; cutting at a third makes the stream run over into the second slice.
  Write(scratch / "setup-1.bin", SliceFile(std::string(50, 'x') + stored.substr(0, cut)));
  Write(scratch / "setup-2.bin", SliceFile(stored.substr(cut)));
  std::vector<std::string> opened;
  // The callback records each slice file as it is opened; the check below shows both were opened,
  // each once, in slice order.
  SliceReader slices(scratch / "setup-0.bin", 0, 1, [&](const std::string& p) { opened.push_back(p); });
  FileLocation where;
  where.firstSlice = 0;
  where.lastSlice = 1;
  where.chunkOffset = 12 + 50;
  where.chunkSize = stored.size() - 4;
  where.compressed = true;
  ExpectFiles(slices, where, Compression::kZlib, data);
  EXPECT_EQ(opened, (std::vector<std::string>{(scratch / "setup-1.bin"), scratch / "setup-2.bin"}));

  // Without its second slice the chunk stops with the slice's name.
  fs::remove(scratch / "setup-2.bin");
  SliceReader partial(scratch / "setup-0.bin", 0, 1, nullptr);
  ChunkReader chunk(partial, where, Compression::kZlib, data.size());
  // Open still succeeds because the first slice is there; the missing file shows up only when Read
  // runs past it.
  ASSERT_EQ(chunk.Open(), DataStatus::kOk);
  std::string out(data.size(), '\0');
  EXPECT_EQ(chunk.Read(out.data(), out.size()), DataStatus::kMissingSlice);
  EXPECT_EQ(partial.FailedPath(), scratch / "setup-2.bin");
}

TEST(ChunkReader, DamagedChunksAreReported) {
  tavrix::test::TempFolder scratch;
  const std::string data = Data();
  // The LZMA1 chunk is damaged three ways below; chunkSize stays that of the whole chunk, so the
  // cut copy claims more bytes than the file holds.
  std::string stored = "zlb\x1a" + Compress(Compression::kLzma1, data);
  FileLocation where;
  where.chunkSize = stored.size() - 4;
  where.compressed = true;
  struct Damage {
    const char* name;
    std::string bytes;
  };
  std::string badMark = stored;
  badMark[0] = 'Z';
  std::string badProps = stored;
  badProps[4] = static_cast<char>(250);  // no valid lc/lp/pb
  for (const auto& d : {Damage{"mark", badMark}, Damage{"properties", badProps},
                        Damage{"cut short", stored.substr(0, stored.size() / 2)}}) {
    Write(scratch / "setup.exe", "PP" + d.bytes);
    SliceReader slices(scratch / "setup.exe", 2, 1, nullptr);
    ChunkReader chunk(slices, where, Compression::kLzma1, data.size());
    std::string out(data.size(), '\0');
    const DataStatus opened = chunk.Open();
    // Read runs only when Open returned kOk, so either stage may report the damage and the test
    // does not fix which one does.
    EXPECT_TRUE(opened != DataStatus::kOk || chunk.Read(out.data(), out.size()) != DataStatus::kOk) << d.name;
  }
}

}  // namespace

namespace {

// An encrypted chunk as the compiler writes it: the mark, an 8-byte salt, then the
// compressed stream under ARC4 keyed with SHA-1(salt + password), 1000 bytes dropped.
TEST(ChunkReader, EncryptedChunksNeedTheRightPassword) {
  tavrix::test::TempFolder scratch;
  const std::string data = Data();
  const std::string salt = "SALTsalt";
  // The text is given as UTF-8, where ä takes two of nine bytes.
  const std::string password = PasswordBytes("geheim \xc3\xa4", true);
  EXPECT_EQ(password.size(), 16u);  // eight UTF-16 code units
  std::string stream = Compress(Compression::kZlib, data);
  // Encrypting the zlib stream in place once is all the setup needs; the reader applies the same
  // key stream to get it back.
  Arc4(ChunkKey(PasswordHash::kSha1, salt, password), 1000).Crypt(stream.data(), stream.size());
  // chunkSize counts only the encrypted stream; the mark and the 8-byte salt before it are left
  // out.
  FileLocation where;
  where.chunkSize = stream.size();
  where.compressed = true;
  where.encrypted = true;
  // Data offset 0 means "in slices", so the chunk sits behind a one-byte prefix.
  Write(scratch / "setup.exe", "P" + std::string("zlb\x1a") + salt + stream);
  for (const bool right : {true, false}) {
    SliceReader slices(scratch / "setup.exe", 1, 1, nullptr);
    ChunkReader chunk(slices, where, Compression::kZlib, data.size(),
                      ChunkSecret{PasswordHash::kSha1, right ? password : PasswordBytes("wrong", true), {}});
    // Open succeeds for the wrong password too, so the key is not checked when the chunk is
    // opened.
    ASSERT_EQ(chunk.Open(), DataStatus::kOk);
    std::string out(data.size(), '\0');
    const DataStatus status = chunk.Read(out.data(), out.size());
    if (right) {
      EXPECT_EQ(status, DataStatus::kOk);
      EXPECT_EQ(out, data);
    } else {
      // With the wrong key the zlib stream is garbage; either an error or different output passes.
      EXPECT_TRUE(status != DataStatus::kOk || out != data);
    }
  }
  // The check hash of the setup header tells the right password from a wrong one.
  PasswordCheck check;
  // The salt has "PasswordCheckHash" put before it, so this is a different input from the chunk
  // key's for the same salt and password.
  check.hash = ChunkKey(PasswordHash::kSha1, "PasswordCheckHash" + salt, password);
  check.salt = salt;
  EXPECT_TRUE(PasswordMatches(check, password));
  // A plain a in place of ä must fail, so the non-ASCII character takes part in the comparison.
  EXPECT_FALSE(PasswordMatches(check, PasswordBytes("geheim a", true)));
}

}  // namespace
