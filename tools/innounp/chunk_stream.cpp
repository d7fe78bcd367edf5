/*
 * One producer thread decodes a range of a chunk into pieces kept in a bounded queue, and Read on
 * the consumer thread takes them in order. Both sides share queue_, queuedBytes_, finished_ and
 * recycled_ under one mutex and condition variable, while offset_ is kept by the reader. Slice
 * paths opened while decoding are collected through a thread-local pointer, and Read shows them
 * before the piece that needed them.
 */
#include "innounp/chunk_stream.h"

#include <algorithm>
#include <cstring>

#include "innounp/temporary_guard.h"

namespace tavrix::innounp {

namespace {

constexpr std::size_t kPieceSize = 256u << 10;
// The producer waits while 2 MiB or more is queued, so the queue holds at most that plus one piece
// of up to 256 KiB.
constexpr std::size_t kMostQueued = 2u << 20;

// Set on a stream's own thread, so KeepSliceNotice can tell whether the calling slice reader runs
// under a stream.
thread_local ChunkStream* streamOfThisThread = nullptr;

}  // namespace

ChunkStream::ChunkStream(DecodeNext decode, std::uint64_t from, std::uint64_t to, std::vector<std::uint64_t> bounds,
                         ShowSlice show)
    : decode_(std::move(decode)), at_(from), to_(to), bounds_(std::move(bounds)), show_(std::move(show)),
      thread_([this] { Work(); }) {}

ChunkStream::~ChunkStream() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

bool ChunkStream::KeepSliceNotice(const std::string& path) {
  if (!streamOfThisThread) return false;
  streamOfThisThread->notices_.push_back(path);
  return true;
}

void ChunkStream::Work() {
  // The extraction's thread takes the signals that end a run and removes its temporary
  // files; this one writes none.
  EndingSignalsHeld held;
  streamOfThisThread = this;
  try {
    Decode();
  } catch (...) {  // out of memory, say: the reader sees it as decoding in place would
    Piece piece;
    piece.status = inno::DataStatus::kDamaged;
    // The exception travels in a kDamaged piece, and finished_ lets Read reach that piece and
    // rethrow it.
    piece.error = std::current_exception();
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(piece));
    finished_ = true;
    changed_.notify_all();
  }
}

void ChunkStream::Decode() {
  // Decoding starts at the first bound after the starting offset.
  auto bound = std::upper_bound(bounds_.begin(), bounds_.end(), at_);
  std::string spare;
  while (at_ < to_) {
    while (bound != bounds_.end() && *bound <= at_) ++bound;
    std::uint64_t stop = std::min<std::uint64_t>(to_, at_ + kPieceSize);
    if (bound != bounds_.end()) stop = std::min(stop, *bound);
    Piece piece;
    // The piece reuses the buffer the reader handed back, which saves an allocation per piece.
    piece.bytes.swap(spare);
    piece.bytes.resize(static_cast<std::size_t>(stop - at_));
    piece.status = decode_(piece.bytes.data(), piece.bytes.size());
    // Slice notices gathered while decoding go with this piece, so Read shows them before its
    // bytes.
    piece.slices.swap(notices_);
    // A failed piece carries no bytes, only its status, and it is the last piece queued.
    if (piece.status != inno::DataStatus::kOk) piece.bytes.clear();
    at_ = stop;
    const bool last = piece.status != inno::DataStatus::kOk || at_ >= to_;
    std::unique_lock lock(mutex_);
    // The producer waits here while the queue is full; a stopping destructor ends the wait, and
    // the piece is dropped.
    changed_.wait(lock, [&] { return stopping_ || queuedBytes_ < kMostQueued; });
    if (stopping_) return;
    queuedBytes_ += piece.bytes.size();
    queue_.push_back(std::move(piece));
    finished_ = last;
    // A buffer the reader returned is taken back as the spare for the next piece.
    if (!recycled_.empty()) {
      spare.swap(recycled_);
      recycled_.clear();
    }
    changed_.notify_all();
    if (last) return;
  }
  // Reached only when nothing was left to decode at the start; finished_ then makes Read return
  // kEndsEarly.
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

inno::DataStatus ChunkStream::Read(char* buffer, std::size_t size) {
  std::unique_lock lock(mutex_);
  while (size > 0) {
    changed_.wait(lock, [&] { return !queue_.empty() || finished_; });
    if (queue_.empty()) return inno::DataStatus::kEndsEarly;  // past what it was to decode
    // The thread only adds at the back, which leaves this reference valid unlocked.
    Piece& piece = queue_.front();
    // Slice paths are shown with the lock released, before the piece's bytes; the loop then looks
    // at the same piece again.
    if (!piece.slices.empty()) {
      std::vector<std::string> slices;
      slices.swap(piece.slices);
      lock.unlock();
      for (const std::string& path : slices) show_(path);
      lock.lock();
      continue;
    }
    if (piece.error) std::rethrow_exception(piece.error);
    if (piece.status != inno::DataStatus::kOk) return piece.status;  // kept: later reads fail alike
    const std::size_t n = std::min(size, piece.bytes.size() - offset_);
    lock.unlock();
    // A null buffer only advances offset_, which is how DecodedChunk::Skip passes over bytes.
    if (buffer) {
      std::memcpy(buffer, piece.bytes.data() + offset_, n);
      buffer += n;
    }
    lock.lock();
    offset_ += n;
    size -= n;
    if (offset_ == piece.bytes.size()) {
      queuedBytes_ -= piece.bytes.size();
      // Only one spare buffer is kept; any other is freed with its piece.
      if (recycled_.empty()) recycled_.swap(piece.bytes);
      queue_.pop_front();
      offset_ = 0;
      changed_.notify_all();
    }
  }
  return inno::DataStatus::kOk;
}

}  // namespace tavrix::innounp
