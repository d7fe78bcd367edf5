/*
 * Computes the 32-bit MurmurHash2, either over bytes in memory or streamed from a file descriptor.
 * The file version feeds whole 4-byte blocks as they arrive and keeps up to 3 leftover bytes for
 * the final mix. Both versions share the Murmur state class, so they give the same value for the
 * same bytes.
 */
#include "extract/file_hash.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrix {

namespace {

constexpr std::uint32_t kM = 0x5BD1E995;
constexpr int kR = 24;

// Feeds whole 4-byte blocks; the caller keeps the tail for the end.
class Murmur {
 public:
  // The length goes into the starting state, so the file version must know the whole size before
  // reading and truncates it to 32 bits.
  Murmur(std::uint32_t seed, std::uint64_t length) : h_(seed ^ static_cast<std::uint32_t>(length)) {}

  void Blocks(const unsigned char* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, data += 4) {
      // The bytes are assembled little-endian explicitly, so the result does not depend on the
      // host's byte order.
      std::uint32_t k = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                        std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
      k *= kM;
      k ^= k >> kR;
      k *= kM;
      h_ *= kM;
      h_ ^= k;
    }
  }

  std::uint32_t Finish(const unsigned char* tail, std::size_t size) {
    // The tail bytes fall through from the highest down, and the multiply only follows when at
    // least one tail byte exists; a size of 0 skips straight to the final mix.
    switch (size) {
      case 3: h_ ^= std::uint32_t(tail[2]) << 16; [[fallthrough]];
      case 2: h_ ^= std::uint32_t(tail[1]) << 8; [[fallthrough]];
      case 1: h_ ^= tail[0]; h_ *= kM;
    }
    h_ ^= h_ >> 13;
    h_ *= kM;
    h_ ^= h_ >> 15;
    return h_;
  }

 private:
  std::uint32_t h_;
};

}  // namespace

std::uint32_t MurmurHash2(std::string_view bytes, std::uint32_t seed) {
  auto data = reinterpret_cast<const unsigned char*>(bytes.data());
  Murmur hash(seed, bytes.size());
  std::size_t blocks = bytes.size() / 4;
  hash.Blocks(data, blocks);
  return hash.Finish(data + blocks * 4, bytes.size() % 4);
}

// The size comes from fstat before reading; reading starts at the descriptor's current offset.
std::optional<std::uint32_t> MurmurHash2OfFile(int fd, std::uint32_t seed) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return std::nullopt;
  const auto length = static_cast<std::uint64_t>(info.st_size);
  Murmur hash(seed, length);

  std::vector<unsigned char> buffer(1 << 16);
  std::size_t held = 0;  // bytes in the buffer not yet hashed (fewer than 4 after each pass)
  std::uint64_t total = 0;
  for (;;) {
    ssize_t n = read(fd, buffer.data() + held, buffer.size() - held);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    held += static_cast<std::size_t>(n);
    total += static_cast<std::uint64_t>(n);
    // Example: 10 bytes held give 2 blocks, and the 2 left over move to the front for the next
    // read to follow.
    std::size_t blocks = held / 4;
    hash.Blocks(buffer.data(), blocks);
    std::memmove(buffer.data(), buffer.data() + blocks * 4, held - blocks * 4);
    held -= blocks * 4;
  }
  // A file that grew or shrank after fstat gives a total that differs from the length already
  // mixed into the state, so no hash is returned.
  if (total != length) return std::nullopt;  // the file changed while it was read
  return hash.Finish(buffer.data(), held);
}

}  // namespace tavrix
