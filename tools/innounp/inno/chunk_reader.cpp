/*
 * Reads one chunk's stored bytes through a slice reader, decrypts them when the chunk is encrypted
 * and feeds them to a decompressor that yields the decoded bytes. Open must run first: it seeks to
 * the chunk, checks its mark and sets up the cipher. Read then refills a 256 KiB input block as
 * the decompressor consumes it. Skip reads into a scratch buffer and discards what it reads.
 */
#include "innounp/inno/chunk_reader.h"

#include <algorithm>
#include <cstring>

namespace tavrix::inno {

namespace {
constexpr std::size_t kInputBlock = 256 * 1024;
constexpr char kChunkMark[4] = {'z', 'l', 'b', 0x1A};
}  // namespace

ChunkReader::ChunkReader(SliceReader& slices, const FileLocation& location, Compression method,
                         std::uint64_t needed, std::string password, PasswordHash hash)
    : slices_(slices),
      location_(location),
      storedLeft_(location.chunkSize),
      decompressor_(MakeDecompressor(location.compressed ? method : Compression::kStored, needed)),
      input_(kInputBlock),
      password_(std::move(password)),
      hash_(hash) {}

DataStatus ChunkReader::Open() {
  DataStatus status = slices_.Seek(location_.firstSlice, location_.chunkOffset);
  if (status != DataStatus::kOk) return status;
  // The mark, then for encrypted chunks an 8-byte salt of the chunk's key.
  const std::size_t head = location_.encrypted ? 12 : 4;
  char mark[12];
  std::size_t got = 0, done = 0;
  // The slice reader may return fewer bytes than asked, so the head is read in a loop; zero bytes
  // with kOk counts as damage.
  while (done < head) {
    status = slices_.Read(mark + done, head - done, got);
    if (status != DataStatus::kOk) return status;
    if (got == 0) return DataStatus::kDamaged;
    done += got;
  }
  if (std::memcmp(mark, kChunkMark, 4) != 0) return DataStatus::kDamaged;
  if (location_.encrypted)
    cipher_.emplace(ChunkKey(hash_, std::string_view(mark + 4, 8), password_), 1000);
  return DataStatus::kOk;
}

DataStatus ChunkReader::Refill() {
  if (storedLeft_ == 0) return DataStatus::kOk;
  std::size_t got = 0;
  // Each refill reads at most one block or what is left of the chunk, never past its stored size.
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(input_.size(), storedLeft_));
  const DataStatus status = slices_.Read(input_.data(), want, got);
  if (status != DataStatus::kOk) return status;
  if (got == 0) return DataStatus::kDamaged;
  storedLeft_ -= got;
  if (cipher_) cipher_->Crypt(input_.data(), got);
  next_ = input_.data();
  available_ = got;
  return DataStatus::kOk;
}

DataStatus ChunkReader::Read(char* o, std::size_t size) {
  std::size_t room = size;
  while (room > 0) {
    // Once the decompressor has reported its end, any further request fails, since the caller
    // wants more bytes than the chunk holds.
    if (ended_) return DataStatus::kDamaged;
    if (available_ == 0) {
      if (storedLeft_ == 0) return DataStatus::kDamaged;  // the chunk ends before the file
      const DataStatus status = Refill();
      if (status != DataStatus::kOk) return status;
    }
    const std::size_t roomBefore = room, inBefore = available_;
    const auto result = decompressor_->Run(next_, available_, o, room);
    if (result == Decompressor::Result::kError) return DataStatus::kDamaged;
    if (result == Decompressor::Result::kEnd) ended_ = true;
    // With no output, no input consumed and nothing left stored, the stream cannot progress, so
    // this is damage rather than an endless loop.
    if (room == roomBefore && available_ == inBefore && result != Decompressor::Result::kEnd &&
        storedLeft_ == 0 && available_ == 0)
      return DataStatus::kDamaged;
    if (room == roomBefore && available_ == inBefore && available_ > 0 &&
        result == Decompressor::Result::kMore)
      return DataStatus::kDamaged;  // no progress with input left: a stuck stream
  }
  return DataStatus::kOk;
}

DataStatus ChunkReader::Skip(std::uint64_t size) {
  // The scratch buffer is allocated on the first skip and kept for later ones.
  if (skipped_.empty()) skipped_.resize(kInputBlock);
  while (size > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, skipped_.size()));
    const DataStatus status = Read(skipped_.data(), n);
    if (status != DataStatus::kOk) return status;
    size -= n;
  }
  return DataStatus::kOk;
}

}  // namespace tavrix::inno
