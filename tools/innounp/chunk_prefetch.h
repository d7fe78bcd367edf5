// Decoding the chunks an extraction reads next on other cores. An installer built without
// solid compression keeps one chunk a file, and chunks are independent of each other: while
// the extraction writes one file, worker threads decode the start of the next chunks into
// memory. The extraction still takes every chunk in its own order and prints, writes and
// checks everything itself; only decoding moves. Memory stays bounded: a few chunks are in
// flight, each with at most a few megabytes decoded ahead, and a chunk longer than that is
// decoded on from where the worker stopped.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "innounp/chunk_stream.h"
#include "innounp/inno/crypto/password.h"
#include "innounp/inno/records/file_location.h"
#include "innounp/inno/stream/chunk_reader.h"
#include "innounp/inno/stream/decompressor.h"
#include "innounp/inno/stream/slice_reader.h"

namespace tavrix::innounp {

// A chunk's decoded bytes from its start: what was decoded ahead, then its decoder.
class DecodedChunk {
 public:
  // A chunk the extraction opens itself, on its own slice reader.
  explicit DecodedChunk(std::unique_ptr<inno::ChunkReader> reader);
  DecodedChunk(std::string head, inno::DataStatus afterHead, std::unique_ptr<inno::SliceReader> slices,
               std::unique_ptr<inno::ChunkReader> reader);

  inno::DataStatus Read(char* buffer, std::size_t size);
  inno::DataStatus Skip(std::uint64_t size);
  // Decodes the rest, up to `needed`, on a thread of its own when much of it is still to
  // come (see chunk_stream.h); `bounds` are the files' bounds, as in PlannedChunk.
  void DecodeRestAhead(std::uint64_t needed, std::vector<std::uint64_t> bounds, ChunkStream::ShowSlice show);

 private:
  std::string head_;
  std::size_t taken_ = 0;
  inno::DataStatus afterHead_ = inno::DataStatus::kOk;  // why the head ends early
  std::unique_ptr<inno::SliceReader> slices_;  // the worker's own reader, kept for `reader_`
  std::unique_ptr<inno::ChunkReader> reader_;  // none: the head holds all that is needed
  std::unique_ptr<ChunkStream> stream_;  // reads `reader_` on: declared last, so it stops first
};

// One chunk the extraction will read, in its order.
struct PlannedChunk {
  inno::FileLocation first;  // its first location: where the chunk lies, how it is stored
  std::uint64_t needed = 0;  // decoded bytes the extraction takes at most
  // Where the extraction's files begin and end in the decoded chunk, in order: decoding
  // ahead stops at these, so a damaged stream fails the same files as decoding in place.
  std::vector<std::uint64_t> bounds;
  bool prefetch = false;     // false: the extraction opens it itself (a key not known yet)
  inno::ChunkSecret secret;
};

// The slice files a worker's reader opened, told to the extraction when it takes the
// chunk; from then on the reader tells them to `forward` as it opens more.
struct SliceLog {
  std::vector<std::string> opened;
  std::function<void(const std::string&)> forward;
};

struct PrefetchSource {
  std::string installerPath;
  std::uint64_t embeddedData = 0;
  std::uint32_t slicesPerDisk = 1;
  inno::Compression method = inno::Compression::kStored;
};

class ChunkPrefetch {
 public:
  ChunkPrefetch(PrefetchSource source, std::vector<PlannedChunk> plan);
  ~ChunkPrefetch();  // stops the workers; chunks decoded and not taken are dropped
  ChunkPrefetch(const ChunkPrefetch&) = delete;
  ChunkPrefetch& operator=(const ChunkPrefetch&) = delete;

  struct Taken {
    inno::DataStatus opened = inno::DataStatus::kOk;  // how the chunk's opening went
    std::unique_ptr<DecodedChunk> chunk;              // when it opened
    std::shared_ptr<SliceLog> slices;
  };
  // Chunk `k` of the plan, waiting for its worker; nullopt when it is not prefetched.
  // Chunks are taken in the plan's order.
  std::optional<Taken> Take(std::size_t k);

 private:
  struct Job {
    bool started = false, done = false;
    Taken result;
  };
  void Work();
  Taken Decode(const PlannedChunk& planned);

  PrefetchSource source_;
  std::vector<PlannedChunk> plan_;
  std::vector<Job> jobs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;   // the next job a worker starts
  std::size_t taken_ = 0;  // jobs before this are taken by the extraction
  bool stopping_ = false;
  std::size_t ahead_ = 0;  // how many chunks past the last one taken may be decoded
  std::vector<std::thread> workers_;
};

// Worker threads for a plan: none when there is nothing to run beside the extraction.
unsigned PrefetchWorkers(const std::vector<PlannedChunk>& plan);

}  // namespace tavrix::innounp
