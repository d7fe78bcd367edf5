/*
 * Reads the decompressed bytes of one chunk of stored file data. Open must come first: it seeks
 * the slices to the chunk, checks the mark and sets up a cipher for encrypted chunks. Read then
 * pulls stored bytes through Refill into the 256 KiB input_ buffer, decrypts them in place and
 * feeds them to the decompressor. Skip reads into a scratch buffer.
 */
#include "innounp/inno/stream/chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "innounp/inno/crypto/xchacha20.h"

namespace tavrix::inno {

namespace {
constexpr std::size_t kInputBlock = 256 * 1024;
// Skipped data is decoded into a small scratch buffer: every page of it is written.
constexpr std::size_t kSkipBlock = 32 * 1024;

// Lets XChaCha20 sit in cipher_ beside Arc4, behind the ChunkCipher interface that Refill calls.
class XChaCha20Cipher : public ChunkCipher {
 public:
  XChaCha20Cipher(std::string_view key, std::string_view nonce) : cipher_(key, nonce) {}
  void Crypt(char* data, std::size_t size) override { cipher_.Crypt(data, size); }

 private:
  XChaCha20 cipher_;
};

constexpr char kChunkMark[4] = {'z', 'l', 'b', 0x1A};
}  // namespace

// Uncompressed chunks get the stored copier, and `needed` caps the dictionary or window of the
// LZMA and Zstandard decoders.
ChunkReader::ChunkReader(SliceReader& slices, const FileLocation& location, Compression method,
                         std::uint64_t needed, ChunkSecret secret)
    : slices_(slices),
      location_(location),
      storedLeft_(location.chunkSize),
      decompressor_(MakeDecompressor(location.compressed ? method : Compression::kStored, needed)),
      input_(new char[kInputBlock]),
      secret_(std::move(secret)) {}

DataStatus ChunkReader::Open() {
  // With PBKDF2 the key and base nonce must already be derived, at 32 and 24 bytes; a secret
  // without them marks the chunk damaged before anything is read.
  if (location_.encrypted && secret_.kind == PasswordHash::kPbkdf2Sha256 &&
      (secret_.bytes.size() != 32 || secret_.baseNonce.size() != 24))
    return DataStatus::kDamaged;  // no key was derived
  DataStatus status = slices_.Seek(location_.firstSlice, location_.chunkOffset);
  if (status != DataStatus::kOk) return status;
  // The mark, then for encrypted chunks up to 6.3 an 8-byte salt of the chunk's key.
  const bool salted = location_.encrypted && secret_.kind != PasswordHash::kPbkdf2Sha256;
  const std::size_t head = salted ? 12 : 4;
  char mark[12];
  std::size_t got = 0, done = 0;
  // Read may return fewer bytes than asked, so the head is gathered in a loop; a read of zero
  // bytes means the chunk is cut short.
  while (done < head) {
    status = slices_.Read(mark + done, head - done, got);
    if (status != DataStatus::kOk) return status;
    if (got == 0) return DataStatus::kDamaged;
    done += got;
  }
  if (std::memcmp(mark, kChunkMark, 4) != 0) return DataStatus::kDamaged;
  if (salted)
    cipher_ = std::make_unique<Arc4>(ChunkKey(secret_.kind, std::string_view(mark + 4, 8), secret_.bytes), 1000);
  else if (location_.encrypted)
    cipher_ = std::make_unique<XChaCha20Cipher>(
        secret_.bytes, ChunkNonce(secret_.baseNonce, location_.chunkOffset, location_.firstSlice, location_.wideOffset));
  return DataStatus::kOk;
}

DataStatus ChunkReader::Refill() {
  if (storedLeft_ == 0) return DataStatus::kOk;
  std::size_t got = 0;
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kInputBlock, storedLeft_));
  const DataStatus status = slices_.Read(input_.get(), want, got);
  if (status != DataStatus::kOk) return status;
  if (got == 0) return DataStatus::kEndsEarly;
  storedLeft_ -= got;
  // Decryption works on the stored bytes before decompression, in place in input_.
  if (cipher_) cipher_->Crypt(input_.get(), got);
  next_ = input_.get();
  available_ = got;
  return DataStatus::kOk;
}

DataStatus ChunkReader::Read(char* o, std::size_t size) {
  std::size_t room = size;
  while (room > 0) {
    if (ended_) return DataStatus::kEndsEarly;
    if (available_ == 0) {
      // A stored chunk never reports kEnd, so its end shows up here as no stored bytes and no
      // input left.
      if (storedLeft_ == 0) return DataStatus::kEndsEarly;  // the chunk ends before the file
      const DataStatus status = Refill();
      if (status != DataStatus::kOk) return status;
    }
    const std::size_t roomBefore = room, inBefore = available_;
    const auto result = decompressor_->Run(next_, available_, o, room);
    if (result == Decompressor::Result::kError) return DataStatus::kDamaged;
    // A stream that ends while room is left makes the next turn return kEndsEarly. For example,
    // asking for 10 bytes from a stream that ends after 6 fails this way.
    if (result == Decompressor::Result::kEnd) ended_ = true;
    if (room == roomBefore && available_ == inBefore && result != Decompressor::Result::kEnd &&
        storedLeft_ == 0 && available_ == 0)
      return DataStatus::kEndsEarly;
    // Without this check, a decoder that neither takes input nor gives output would loop forever.
    if (room == roomBefore && available_ == inBefore && available_ > 0 &&
        result == Decompressor::Result::kMore)
      return DataStatus::kDamaged;  // no progress with input left: a stuck stream
  }
  return DataStatus::kOk;
}

DataStatus ChunkReader::Skip(std::uint64_t size) {
  if (skipped_.empty()) skipped_.resize(kSkipBlock);
  while (size > 0) {
    // For example, skipping 70000 bytes reads 32768, then 32768, then 4464.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, skipped_.size()));
    const DataStatus status = Read(skipped_.data(), n);
    if (status != DataStatus::kOk) return status;
    size -= n;
  }
  return DataStatus::kOk;
}

}  // namespace tavrix::inno
