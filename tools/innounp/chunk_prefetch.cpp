/*
 * Runs a small pool of workers that decode the starting bytes of upcoming chunks in plan order,
 * each worker on its own slice and chunk reader. Meanwhile the extraction thread takes the chunks
 * one by one with Take. One mutex and condition variable guard next_ (the next job a worker
 * claims), taken_ (how far the extraction has come) and the jobs' results. ahead_ caps how far
 * workers may run past taken_. A taken DecodedChunk serves its decoded head first, then continues
 * on its own decoder, optionally on a further thread through ChunkStream.
 */
#include "innounp/chunk_prefetch.h"

#include <algorithm>
#include <cstring>

#include "innounp/temporary_guard.h"

namespace tavrix::innounp {

namespace {

// Decoded bytes a worker keeps of one chunk, and how many chunks may be ahead of the
// extraction: a few megabytes in all besides the decoders' own state.
constexpr std::uint64_t kHeadLimit = 2u << 20;
// The head is read in pieces of at most 64 KiB, each shortened further to end at the next file
// bound.
constexpr std::size_t kPiece = 64u << 10;
// Less than this left to decode is not worth a thread of its own.
constexpr std::uint64_t kStreamFloor = 1u << 20;

}  // namespace

DecodedChunk::DecodedChunk(std::unique_ptr<inno::ChunkReader> reader) : reader_(std::move(reader)) {}

DecodedChunk::DecodedChunk(std::string head, inno::DataStatus afterHead, std::unique_ptr<inno::SliceReader> slices,
                           std::unique_ptr<inno::ChunkReader> reader)
    : head_(std::move(head)), afterHead_(afterHead), slices_(std::move(slices)), reader_(std::move(reader)) {}

inno::DataStatus DecodedChunk::Read(char* buffer, std::size_t size) {
  // The head is served first; taken_ counts the head bytes already handed out.
  const std::size_t fromHead = std::min(size, head_.size() - taken_);
  std::memcpy(buffer, head_.data() + taken_, fromHead);
  taken_ += fromHead;
  if (fromHead == size) return inno::DataStatus::kOk;
  // Once the head is used up, the status that cut it short is returned for every read past it.
  if (afterHead_ != inno::DataStatus::kOk) return afterHead_;
  // Without a decoder the head held every byte the extraction said it would take.
  if (!reader_) return inno::DataStatus::kEndsEarly;
  // After DecodeRestAhead the decoder is read on the stream's thread, so every later read goes
  // through the stream.
  if (stream_) return stream_->Read(buffer + fromHead, size - fromHead);
  return reader_->Read(buffer + fromHead, size - fromHead);
}

inno::DataStatus DecodedChunk::Skip(std::uint64_t size) {
  const std::uint64_t fromHead = std::min<std::uint64_t>(size, head_.size() - taken_);
  taken_ += static_cast<std::size_t>(fromHead);
  size -= fromHead;
  if (size == 0) return inno::DataStatus::kOk;
  if (afterHead_ != inno::DataStatus::kOk) return afterHead_;
  if (!reader_) return inno::DataStatus::kEndsEarly;
  // ChunkStream skips when given a null buffer, so the remaining size passes as one request.
  if (stream_) return stream_->Read(nullptr, static_cast<std::size_t>(size));
  return reader_->Skip(size);
}

void DecodedChunk::DecodeRestAhead(std::uint64_t needed, std::vector<std::uint64_t> bounds,
                                   ChunkStream::ShowSlice show) {
  const std::uint64_t from = head_.size();
  // A stream starts once at most, only on a decoder that is still healthy, and only when at least
  // kStreamFloor (1 MiB) remains past the head. With a 2 MiB head, needed = 2.5 MiB stays in
  // place, while needed = 4 MiB gets a thread.
  if (!reader_ || stream_ || afterHead_ != inno::DataStatus::kOk || needed < from + kStreamFloor) return;
  // On a single core a second decoding thread has nothing to run beside.
  if (std::thread::hardware_concurrency() < 2) return;
  inno::ChunkReader* reader = reader_.get();
  // The lambda holds the raw reader, which reader_ still owns; stream_ is declared after reader_,
  // so it is destroyed and its thread joined first.
  stream_ = std::make_unique<ChunkStream>([reader](char* buffer, std::size_t size) { return reader->Read(buffer, size); },
                                          from, needed, std::move(bounds), std::move(show));
}

unsigned PrefetchWorkers(const std::vector<PlannedChunk>& plan) {
  const auto prefetched = std::count_if(plan.begin(), plan.end(), [](const PlannedChunk& c) { return c.prefetch; });
  // With fewer than two prefetched chunks no worker starts. Otherwise the count is the least of
  // the cores, 4 and the prefetched chunks: 8 cores and 3 chunks give 3.
  if (prefetched < 2) return 0;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<unsigned>({cores, 4u, static_cast<unsigned>(prefetched)});
}

ChunkPrefetch::ChunkPrefetch(PrefetchSource source, std::vector<PlannedChunk> plan)
    : source_(std::move(source)), plan_(std::move(plan)), jobs_(plan_.size()) {
  const unsigned workers = PrefetchWorkers(plan_);
  // Jobs below taken_ + ahead_ may be claimed: with 3 workers and nothing taken yet, jobs 0 to 4.
  ahead_ = workers + 2;
  // jobs_ is sized from plan_ in the initializer list, which relies on plan_ being declared before
  // jobs_. ahead_ is set before any worker starts reading it.
  for (unsigned k = 0; k < workers; ++k) workers_.emplace_back([this] { Work(); });
}

ChunkPrefetch::~ChunkPrefetch() {
  {
    std::lock_guard lock(mutex_);
    // Setting stopping_ under the lock and notifying wakes every waiting worker. A worker in the
    // middle of Decode finishes that chunk before it sees the flag, so the join may wait for it.
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& w : workers_) w.join();
}

void ChunkPrefetch::Work() {
  // The signals that end a run are taken by the extraction's thread, which removes its
  // temporary files; a worker writes none.
  EndingSignalsHeld held;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || (next_ < jobs_.size() && next_ < taken_ + ahead_); });
    if (stopping_) return;
    const std::size_t k = next_++;
    // A chunk the extraction opens itself is claimed and passed over, so next_ keeps advancing in
    // plan order.
    if (!plan_[k].prefetch) continue;
    jobs_[k].started = true;
    // Decoding runs unlocked so other workers and Take can proceed; the result is stored under the
    // lock, then done wakes Take.
    lock.unlock();
    Taken result = Decode(plan_[k]);
    lock.lock();
    jobs_[k].result = std::move(result);
    jobs_[k].done = true;
    changed_.notify_all();
  }
}

ChunkPrefetch::Taken ChunkPrefetch::Decode(const PlannedChunk& planned) {
  Taken t;
  // The log is shared with the slice reader's callback. Until `forward` is set, opened slice paths
  // collect in `opened`; after that they go straight to `forward`.
  t.slices = std::make_shared<SliceLog>();
  auto log = t.slices;
  auto slices = std::make_unique<inno::SliceReader>(
      source_.installerPath, source_.embeddedData, source_.slicesPerDisk, [log](const std::string& path) {
        if (log->forward) log->forward(path);
        else log->opened.push_back(path);
      });
  auto reader = std::make_unique<inno::ChunkReader>(*slices, planned.first, source_.method, planned.needed,
                                                    planned.secret);
  t.opened = reader->Open();
  if (t.opened != inno::DataStatus::kOk) return t;
  // The head, in pieces that end at the files' bounds.
  const std::uint64_t want = std::min(planned.needed, kHeadLimit);
  std::string head;
  head.reserve(static_cast<std::size_t>(want));
  inno::DataStatus status = inno::DataStatus::kOk;
  // The piece buffer holds at most 64 KiB and at least one byte, even when nothing is needed.
  std::vector<char> piece(std::min<std::size_t>(kPiece, static_cast<std::size_t>(std::max<std::uint64_t>(want, 1))));
  auto bound = planned.bounds.begin();
  while (head.size() < want) {
    while (bound != planned.bounds.end() && *bound <= head.size()) ++bound;
    std::uint64_t stop = std::min<std::uint64_t>(want, head.size() + piece.size());
    if (bound != planned.bounds.end()) stop = std::min(stop, *bound);
    const std::size_t n = static_cast<std::size_t>(stop - head.size());
    status = reader->Read(piece.data(), n);
    if (status != inno::DataStatus::kOk) break;
    head.append(piece.data(), n);
  }
  // A decoder no longer needed goes now, with its dictionary.
  if (status != inno::DataStatus::kOk || head.size() >= planned.needed) reader.reset(), slices.reset();
  t.chunk = std::make_unique<DecodedChunk>(std::move(head), status, std::move(slices), std::move(reader));
  return t;
}

std::optional<ChunkPrefetch::Taken> ChunkPrefetch::Take(std::size_t k) {
  std::unique_lock lock(mutex_);
  if (k >= jobs_.size()) return std::nullopt;
  // Chunks passed over are dropped.
  for (std::size_t j = taken_; j < k; ++j) jobs_[j].result = Taken{};
  // Raising taken_ and notifying lets workers claim further jobs within the ahead_ window.
  taken_ = std::max(taken_, k + 1);
  changed_.notify_all();
  if (!plan_[k].prefetch) return std::nullopt;
  if (next_ <= k) {  // no worker has come to it: the extraction decodes it itself
    // Moving next_ to k + 1 also keeps workers from claiming `k` or any job before it.
    next_ = k + 1;
    return std::nullopt;
  }
  // Because next_ is past `k` and `k` is prefetched, a worker has claimed it and will set done.
  changed_.wait(lock, [&] { return jobs_[k].done; });
  Taken t = std::move(jobs_[k].result);
  // The moved-from slot is reset so nothing of the chunk stays behind in jobs_.
  jobs_[k].result = Taken{};
  return t;
}

}  // namespace tavrix::innounp
