// One chunk of stored file data: the "zlb" 0x1A mark, then a compressed stream holding
// one or more files back to back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "innounp/inno/stream/decompressor.h"
#include "innounp/inno/records/file_location.h"
#include "innounp/inno/crypto/password.h"
#include "innounp/inno/stream/slice_reader.h"

namespace tavrix::inno {

class ChunkReader {
 public:
  // `needed`: how many decompressed bytes the caller will take at most. Encrypted
  // chunks need the secret derived from the password (DeriveSecret).
  ChunkReader(SliceReader& slices, const FileLocation& location, Compression method,
              std::uint64_t needed, ChunkSecret secret = {});

  DataStatus Open();
  // Fills `buffer` with exactly `size` decompressed bytes; kDamaged when the stream is
  // damaged, kEndsEarly when it ends first.
  DataStatus Read(char* buffer, std::size_t size);
  DataStatus Skip(std::uint64_t size);

 private:
  DataStatus Refill();

  SliceReader& slices_;
  FileLocation location_;
  std::uint64_t storedLeft_;
  std::unique_ptr<Decompressor> decompressor_;
  std::unique_ptr<char[]> input_;  // kInputBlock bytes, filled before use
  std::vector<char> skipped_;
  const char* next_ = nullptr;
  std::size_t available_ = 0;
  bool ended_ = false;
  ChunkSecret secret_;
  std::unique_ptr<ChunkCipher> cipher_;
};

}  // namespace tavrix::inno
