#include "innounp/real_extraction.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "innounp/chunk_prefetch.h"
#include "innounp/inno/stream/call_filter.h"
#include "innounp/inno/crypto/checksum.h"
#include "innounp/inno/stream/chunk_reader.h"
#include "innounp/inno/loader/setup_program.h"
#include "innounp/safe_tree.h"
#include "innounp/target_files.h"

namespace tavrix::innounp {

namespace {

constexpr std::size_t kPiece = 1 << 20;


// One output of a location: an entry and, unless testing, its open file.
struct Output {
  const Selected* entry;
  NewFile file;  // fd -1: nothing is written (a test run)
};

class RealExtraction {
 public:
  RealExtraction(const inno::RealInstaller& r, const Options& o, Console& c)
      : installer_(r), s_(r.info), o_(o), out_(c), test_(o.command == Command::kTest),
        slices_(r.path, r.offsets.data, s_.header.slicesPerDisk,
                [this](const std::string& path) { ShowSlice(path); }) {}

  int Run(const std::vector<Selected>& selected);

 private:
  enum class Outcome { kDone, kFailed, kFatal };
  FileStart OpenOutput(const Selected& s, Output& out);
  bool NeedKey();
  Outcome DataFailure(inno::DataStatus status, const std::string& shown);
  void Corrupted(const char* cause, const std::string& shown);
  // False when a file could not be put in place (a failure of the run).
  bool CloseOutputs(std::vector<Output>& outputs, bool intact, std::int64_t fileTime);
  Outcome Text(const Selected& s);
  Outcome Chunk(std::size_t planned, const std::vector<std::uint32_t>& locations,
                const std::map<std::uint32_t, std::vector<const Selected*>>& byLocation);
  PlannedChunk Plan(const std::vector<std::uint32_t>& locations) const;
  std::vector<std::uint64_t> Bounds(const std::vector<std::uint32_t>& locations) const;
  std::uint64_t Needed(const std::vector<std::uint32_t>& locations) const;
  inno::DataStatus OpenChunk(std::size_t planned, bool again, const inno::FileLocation& first,
                             std::uint64_t needed, std::unique_ptr<DecodedChunk>& chunk);
  void ShowSlice(const std::string& path);
  Outcome Location(DecodedChunk& chunk, const inno::FileLocation& l,
                   std::vector<Output>& outputs, const std::string& shown);

  const inno::RealInstaller& installer_;
  const inno::SetupInfo& s_;
  const Options& o_;
  Console& out_;
  bool test_;
  inno::SliceReader slices_;
  SafeTree tree_;
  std::optional<ChunkPrefetch> prefetch_;  // the chunks decoded on other cores
  std::string sliceShown_;  // the slice file last named on the console
  // Left uninitialised: each piece is written before it is read.
  std::unique_ptr<char[]> piece_{new char[kPiece]};
  // Whether the password's key could be derived (6.4 installers store how).
  bool UseSecret(const std::string& password);

  std::optional<inno::ChunkSecret> key_;  // derived from the password given or typed
  bool asked_ = false;
  bool wrongKey_ = false;        // the password in use fails the installer's check
  bool encryptedFile_ = false;   // the file under way is encrypted
  std::uint64_t consumed_ = 0;   // decompressed bytes of the current file taken from its chunk
  inno::DataStatus streamStatus_ = inno::DataStatus::kOk;  // how the current chunk's stream broke
  std::string decoded_;
};

FileStart RealExtraction::OpenOutput(const Selected& s, Output& out) {
  const Item& item = *s.item;
  auto components = SafeComponents(s.below);
  if (!components) {
    out_.Error("EFCreateError", "Cannot create file " + item.path + ": unsafe file name, skipped");
    return test_ ? FileStart::kSkipped : FileStart::kFailed;  // a test writes nothing anyway
  }
  out_.Line("#" + std::to_string(item.number) + " " + item.path);
  out_.Flush();  // the reader sees which file is under way before its data
  out.entry = &s;
  if (test_) return FileStart::kStarted;
  return StartTargetFile(tree_, std::move(*components), item.path, o_, out_, out.file);
}

bool RealExtraction::CloseOutputs(std::vector<Output>& outputs, bool intact, std::int64_t fileTime) {
  bool committed = true;
  for (auto& o : outputs) {
    if (o.file.fd < 0) continue;
    if (!intact) {
      tree_.Abandon(o.file);  // never leave damaged data behind
      continue;
    }
    if (fileTime != 0) {  // texts made here (fileTime 0) keep the current time
      const timespec t{static_cast<time_t>(inno::FileTimeToUnix(fileTime)), 0};
      const timespec times[2] = {t, t};
      futimens(o.file.fd, times);
    }
    std::string reason;
    if (!tree_.Commit(o.file, reason)) {
      out_.Error("EFCreateError", "Cannot create file " + o.entry->item->path + ". " + reason);
      committed = false;
    }
  }
  outputs.clear();
  return committed;
}

RealExtraction::Outcome RealExtraction::Text(const Selected& s) {
  std::optional<std::string> program;
  if (s.item->setupProgram) {
    inno::InputFile file;
    int error = 0;
    if (file.Open(installer_.path, error)) program = inno::ReadSetupProgram(file, installer_.offsets, s_.version);
    if (!program) {
      out_.Line("#" + std::to_string(s.item->number) + " " + s.item->path);
      out_.Line("Error: The source file is corrupted: " + s.item->path);
      return Outcome::kFailed;
    }
  }
  Output out;
  const FileStart start = OpenOutput(s, out);
  if (start != FileStart::kStarted) return start == FileStart::kSkipped ? Outcome::kDone : Outcome::kFailed;
  const std::string& bytes = program ? *program : s.item->bytes;
  bool ok = true;
  if (out.file.fd >= 0 && !WriteAll(out.file.fd, bytes.data(), bytes.size())) {
    out_.Error("EWriteError", "Stream write error: " + s.item->path + ". " + std::strerror(errno));
    ok = false;
  }
  std::vector<Output> outputs{std::move(out)};
  if (!CloseOutputs(outputs, ok, 0)) ok = false;
  return ok ? Outcome::kDone : Outcome::kFailed;
}

// A missing slice ends the run, as nothing after it can be read either.
RealExtraction::Outcome RealExtraction::DataFailure(inno::DataStatus status, const std::string& shown) {
  if (status == inno::DataStatus::kMissingSlice) {
    out_.Line("Critical error: Could not find a necessary file: \"" + slices_.FailedPath() + "\"");
    return Outcome::kFatal;
  }
  Corrupted(status == inno::DataStatus::kEndsEarly ? "it ends early" : "data error", shown);
  return Outcome::kFailed;
}

// Says what broke; with a password the checks reject, that is the likely cause.
void RealExtraction::Corrupted(const char* cause, const std::string& shown) {
  out_.Line(std::string("Error: The source file is corrupted (") + (wrongKey_ && encryptedFile_ ? "wrong password" : cause) +
            "): " + shown);
}

RealExtraction::Outcome RealExtraction::Location(DecodedChunk& chunk, const inno::FileLocation& l,
                                                 std::vector<Output>& outputs, const std::string& shown) {
  inno::FileChecksum checksum(l.checksumKind);
  std::optional<inno::CallFilterDecoder> filter;
  if (l.filter == inno::CallFilter::k4108) filter.emplace(inno::CallFilterDecoder::Before52());
  else if (l.filter != inno::CallFilter::kNone) filter.emplace(l.filter == inno::CallFilter::k5309);
  auto emit = [&](std::string_view bytes) {
    checksum.Update(bytes);
    for (auto& o : outputs)
      if (o.file.fd >= 0 && !WriteAll(o.file.fd, bytes.data(), bytes.size())) {
        out_.Error("EWriteError", "Stream write error: " + o.entry->item->path + ". " + std::strerror(errno));
        return false;
      }
    return true;
  };
  consumed_ = 0;
  for (std::uint64_t done = 0; done < l.size;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, l.size - done));
    const inno::DataStatus status = chunk.Read(piece_.get(), n);
    if (status != inno::DataStatus::kOk) {
      streamStatus_ = status;
      return DataFailure(status, shown);
    }
    done += n;
    consumed_ = done;
    if (filter) {
      decoded_.clear();
      filter->Decode(std::string_view(piece_.get(), n), decoded_);
      if (done == l.size) filter->Finish(decoded_);
      if (!emit(decoded_)) return Outcome::kFailed;
    } else if (!emit(std::string_view(piece_.get(), n))) {
      return Outcome::kFailed;
    }
  }
  if (checksum.Finish() != l.checksum) {
    Corrupted("checksum mismatch", shown);
    return Outcome::kFailed;
  }
  return Outcome::kDone;
}

std::uint64_t RealExtraction::Needed(const std::vector<std::uint32_t>& locations) const {
  std::uint64_t needed = 0;
  for (const auto index : locations) {
    const auto& l = s_.locations[index];
    needed = std::max(needed, l.offsetInChunk + std::min<std::uint64_t>(l.size, 1ull << 40));
  }
  return needed;
}

// Where the files begin and end in their decoded chunk, sorted.
std::vector<std::uint64_t> RealExtraction::Bounds(const std::vector<std::uint32_t>& locations) const {
  std::vector<std::uint64_t> bounds;
  bounds.reserve(locations.size() * 2);
  for (const auto index : locations) {
    const auto& l = s_.locations[index];
    bounds.push_back(l.offsetInChunk);
    bounds.push_back(l.offsetInChunk + std::min<std::uint64_t>(l.size, 1ull << 40));
  }
  std::sort(bounds.begin(), bounds.end());
  return bounds;
}

// What a worker needs to decode a chunk ahead: encrypted chunks only with the key given
// on the command line (a typed password comes when the extraction reaches them).
PlannedChunk RealExtraction::Plan(const std::vector<std::uint32_t>& locations) const {
  PlannedChunk p;
  p.first = s_.locations[locations.front()];
  p.needed = Needed(locations);
  p.bounds = Bounds(locations);
  p.prefetch = !p.first.encrypted || key_.has_value();
  if (key_) p.secret = *key_;
  return p;
}

void RealExtraction::ShowSlice(const std::string& path) {
  if (ChunkStream::KeepSliceNotice(path)) return;  // told again in order, on this thread
  if (path == sliceShown_) return;
  sliceShown_ = path;
  out_.Line("Reading slice " + path);
}

// The chunk from its start: decoded ahead by a worker when the plan had it, else here (and
// always when it is opened `again` to go back in it).
inno::DataStatus RealExtraction::OpenChunk(std::size_t planned, bool again, const inno::FileLocation& first,
                                           std::uint64_t needed, std::unique_ptr<DecodedChunk>& chunk) {
  chunk.reset();
  if (prefetch_ && !again) {
    if (auto taken = prefetch_->Take(planned)) {
      for (const std::string& path : taken->slices->opened) ShowSlice(path);
      taken->slices->forward = [this](const std::string& path) { ShowSlice(path); };
      chunk = std::move(taken->chunk);
      return taken->opened;
    }
  }
  auto reader = std::make_unique<inno::ChunkReader>(slices_, first, s_.header.compression, needed,
                                                    key_.value_or(inno::ChunkSecret{}));
  const inno::DataStatus opened = reader->Open();
  if (opened == inno::DataStatus::kOk) chunk = std::make_unique<DecodedChunk>(std::move(reader));
  return opened;
}

RealExtraction::Outcome RealExtraction::Chunk(
    std::size_t planned, const std::vector<std::uint32_t>& locations,
    const std::map<std::uint32_t, std::vector<const Selected*>>& byLocation) {
  const inno::FileLocation& first = s_.locations[locations.front()];
  const std::uint64_t needed = Needed(locations);
  std::unique_ptr<DecodedChunk> chunk;
  bool opened = false;  // a chunk opened again starts over on this thread
  std::uint64_t position = 0;
  int failures = 0;
  for (const auto index : locations) {
    const inno::FileLocation& l = s_.locations[index];
    std::vector<Output> outputs;
    for (const Selected* s : byLocation.at(index)) {
      Output out;
      const FileStart start = OpenOutput(*s, out);
      if (start == FileStart::kStarted) outputs.push_back(std::move(out));
      else if (start == FileStart::kFailed) ++failures;
    }
    if (outputs.empty()) continue;
    const std::string& shown = outputs.front().entry->item->path;
    encryptedFile_ = l.encrypted;
    if (l.encrypted && !NeedKey()) {
      out_.Line("Error: this file is encrypted but no password has been specified");
      CloseOutputs(outputs, false, 0);
      ++failures;
      continue;
    }
    // Once a chunk's stream is broken, its later files fail at once with the same cause:
    // decoding it again from its start for each of them would take time quadratic in
    // its size.
    if (streamStatus_ != inno::DataStatus::kOk && opened) {
      CloseOutputs(outputs, false, 0);
      if (DataFailure(streamStatus_, shown) == Outcome::kFatal) return Outcome::kFatal;
      ++failures;
      continue;
    }
    if (!opened || l.offsetInChunk < position) {
      const bool again = opened;
      const inno::DataStatus status = OpenChunk(planned, again, first, needed, chunk);
      opened = true;
      position = 0;
      streamStatus_ = inno::DataStatus::kOk;
      switch (status) {
        case inno::DataStatus::kOk: break;
        case inno::DataStatus::kMissingSlice:
          out_.Line("Critical error: Could not find a necessary file: \"" + slices_.FailedPath() + "\"");
          CloseOutputs(outputs, false, 0);
          return Outcome::kFatal;
        case inno::DataStatus::kDamaged:
        case inno::DataStatus::kEndsEarly:
          out_.Line("Critical error: The setup files are corrupted. Please obtain a new copy of the program.");
          CloseOutputs(outputs, false, 0);
          return Outcome::kFatal;
      }
      if (!again) chunk->DecodeRestAhead(needed, Bounds(locations), [this](const std::string& path) { ShowSlice(path); });
    }
    const inno::DataStatus skipped = chunk->Skip(l.offsetInChunk - position);
    if (skipped != inno::DataStatus::kOk) streamStatus_ = skipped;
    consumed_ = 0;
    const Outcome outcome = skipped == inno::DataStatus::kOk ? Location(*chunk, l, outputs, shown)
                                                             : DataFailure(skipped, shown);
    const bool intact = outcome == Outcome::kDone;
    // Where the stream stands: after the file, or wherever a failed write left it.
    position = l.offsetInChunk + consumed_;
    const bool placed = CloseOutputs(outputs, intact, l.fileTime);
    if (outcome == Outcome::kFatal) return outcome;
    if (!intact || !placed) ++failures;
  }
  return failures ? Outcome::kFailed : Outcome::kDone;
}

bool RealExtraction::NeedKey() {
  if (key_) return true;
  const auto answer = AskPassword(o_, out_, asked_);
  if (!answer) return false;
  // As with the console prompt of the other format, a wrong password is reported but
  // used: the files it opens fail their checksums.
  if (!UseSecret(*answer)) return false;
  if (!inno::SecretMatches(s_.header.passwordCheck, *key_)) {
    out_.Line("Warning: incorrect password");
    wrongKey_ = true;
  }
  return true;
}

bool RealExtraction::UseSecret(const std::string& password) {
  key_ = inno::DeriveSecret(s_.header.passwordCheck, inno::PasswordBytes(password, s_.version.unicode, s_.text.codepage));
  if (!key_)
    out_.Line("Critical error: The setup files are corrupted. Please obtain a new copy of the program.");
  return key_.has_value();
}

int RealExtraction::Run(const std::vector<Selected>& selected) {
  if (o_.password && (s_.header.password || s_.header.encryptionUsed)) {
    if (!UseSecret(*o_.password)) return 1;
    if (!inno::SecretMatches(s_.header.passwordCheck, *key_)) {
      out_.Line("Critical error: Incorrect password specified");
      return 1;
    }
  }
  if (!test_ && !OpenTargetFolder(tree_, o_, out_)) return 1;
  int failures = 0;
  // Files grouped by location, locations by chunk, both in stored order.
  std::map<std::uint32_t, std::vector<const Selected*>> byLocation;
  for (const auto& s : selected) {
    if (s.item->data) byLocation[*s.item->data].push_back(&s);
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> chunks;
  for (const auto& [index, entries] : byLocation) {
    const auto& l = s_.locations[index];
    chunks[{l.firstSlice, l.chunkOffset}].push_back(index);
  }
  std::vector<PlannedChunk> plan;
  for (auto& [key, locations] : chunks) {
    std::stable_sort(locations.begin(), locations.end(), [&](std::uint32_t a, std::uint32_t b) {
      return s_.locations[a].offsetInChunk < s_.locations[b].offsetInChunk;
    });
    plan.push_back(Plan(locations));
  }
  if (PrefetchWorkers(plan) > 0)
    prefetch_.emplace(PrefetchSource{installer_.path, installer_.offsets.data, s_.header.slicesPerDisk,
                                     s_.header.compression},
                      std::move(plan));
  std::size_t planned = 0;
  for (auto& [key, locations] : chunks) {
    const Outcome outcome = Chunk(planned++, locations, byLocation);
    if (outcome == Outcome::kFatal) return 1;
    if (outcome == Outcome::kFailed) ++failures;
  }
  for (const auto& s : selected)
    if (!s.item->data && Text(s) == Outcome::kFailed) ++failures;
  return failures ? 1 : 0;
}

}  // namespace

int ExtractRealEntries(const inno::RealInstaller& installer, const std::vector<Selected>& selected,
                       const Options& options, Console& console) {
  RealExtraction extraction(installer, options, console);
  return extraction.Run(selected);
}

}  // namespace tavrix::innounp
