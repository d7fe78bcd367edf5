// Decoding the rest of a long chunk on a thread of its own. In an installer built with
// solid compression every file lies in one chunk, and one thread that decodes, checks and
// writes every file in turn leaves the second core idle: here a thread decodes ahead into
// a short queue while the extraction checks and writes what is decoded. The extraction
// still takes the bytes in order and does all the printing; the queue holds at most a
// couple of megabytes.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "innounp/inno/stream/slice_reader.h"

namespace tavrix::innounp {

class ChunkStream {
 public:
  // Reads the decoder's next bytes; called on the stream's thread only.
  using DecodeNext = std::function<inno::DataStatus(char* buffer, std::size_t size)>;
  using ShowSlice = std::function<void(const std::string& path)>;

  // Decodes from `from` up to `to` (offsets in the decoded chunk), in pieces that end at
  // `bounds` (where the files begin and end, sorted), so a damaged stream fails the same
  // files as decoding in place. Slice files opened while decoding are told to `show` on
  // the reading thread, before the bytes that needed them.
  ChunkStream(DecodeNext decode, std::uint64_t from, std::uint64_t to, std::vector<std::uint64_t> bounds,
              ShowSlice show);
  ~ChunkStream();  // stops the thread; what it decoded and was not read is dropped
  ChunkStream(const ChunkStream&) = delete;
  ChunkStream& operator=(const ChunkStream&) = delete;

  // The next `size` bytes in order; `buffer` null skips them.
  inno::DataStatus Read(char* buffer, std::size_t size);

  // Called from a slice reader's notice: true when the calling thread is a stream's,
  // which then keeps the path for the reading thread to show.
  static bool KeepSliceNotice(const std::string& path);

 private:
  struct Piece {
    std::string bytes;
    std::vector<std::string> slices;  // slice files opened to decode it
    inno::DataStatus status = inno::DataStatus::kOk;  // not kOk: decoding stopped here
    std::exception_ptr error;  // decoding threw: thrown again on the reading thread
  };
  void Work();
  void Decode();

  DecodeNext decode_;
  std::uint64_t at_, to_;
  std::vector<std::uint64_t> bounds_;
  ShowSlice show_;
  std::vector<std::string> notices_;  // kept by the thread for the piece under way

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queue_;
  std::size_t queuedBytes_ = 0;
  bool finished_ = false;  // the thread has queued its last piece
  bool stopping_ = false;
  std::size_t offset_ = 0;  // bytes of the queue's first piece already read
  std::string recycled_;    // a piece's buffer, read out, for the thread to fill again
  std::thread thread_;
};

}  // namespace tavrix::innounp
