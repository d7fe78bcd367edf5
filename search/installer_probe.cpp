/*
 * Decides whether a file is an installer while opening it only once. HeadFirstSource reads the
 * file's first bytes into memory up front. It serves later ranges from that copy when they lie
 * wholly inside it, and otherwise from the stream it keeps open. ProbeInstaller checks the version
 * resource through this source for .exe files, then falls back to a signature test on the head
 * alone.
 */
#include "search/installer_probe.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "contents/byte_source.h"
#include "contents/version_resource.h"
#include "core/ascii_text.h"

namespace tavrix {

namespace {

// A file whose first bytes are kept in memory after one read; ranges beyond them are
// read from the file.
class HeadFirstSource final : public ByteSource {
 public:
  HeadFirstSource(const std::string& path, std::int64_t headSize) : file_(path, std::ios::binary) {
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    const auto end = file_.tellg();
    // tellg reports failure as a negative position; open_ then stays false.
    if (end < 0) return;
    size_ = std::uint64_t(end);
    // The head is min(file size, headSize). For example, a 100-byte file with a 4096-byte buffer
    // keeps all 100 bytes.
    head_.resize(std::size_t(std::min<std::uint64_t>(size_, std::uint64_t(headSize))));
    file_.seekg(0);
    file_.read(head_.data(), std::streamsize(head_.size()));
    // The source counts as open only when the whole head was read. An empty file reads zero of
    // zero bytes and so counts as open with an empty head.
    open_ = file_.gcount() == std::streamsize(head_.size());
  }
  bool IsOpen() const { return open_; }
  const std::string& Head() const { return head_; }
  std::uint64_t Size() const override { return size_; }

 protected:
  bool ReadInside(std::uint64_t offset, std::size_t count, char* out) override {
    // Only a range lying wholly inside the head is copied from memory; any other range goes to the
    // file.
    if (offset + count <= head_.size()) {
      std::memcpy(out, head_.data() + offset, count);
      return true;
    }
    // The flags must be cleared because a short read leaves eof or fail set, which would make
    // every later seek and read fail.
    file_.clear();
    file_.seekg(std::streamoff(offset));
    file_.read(out, std::streamsize(count));
    return file_.gcount() == std::streamsize(count);
  }

 private:
  std::ifstream file_;
  std::string head_;
  std::uint64_t size_ = 0;
  bool open_ = false;
};

}  // namespace

bool ProbeInstaller(const std::string& path, std::int64_t bufferSize) {
  // A buffer setting of zero or less falls back to the default.
  if (bufferSize < 1) bufferSize = kDefaultInnoDTCRBufferSize;
  try {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    HeadFirstSource file(path, bufferSize);
    if (!file.IsOpen()) return false;
    const bool exe = EqualsNoCase(std::filesystem::path(path).extension().string(), ".exe");
    if (exe) {
      auto resource = ReadVersionResource(file);
      // A matching resource answers yes at once. Otherwise, and for files that are not .exe, only
      // the head's signature decides.
      if (resource && CommentsNameInnoSetup(*resource)) return true;
    }
    return HoldsSetupSignature(file.Head());
  } catch (...) {
    return false;  // out of memory for a huge buffer setting, or a path the system rejects
  }
}

}  // namespace tavrix
