// Random access to one installer or slice file; reads never run past its end.
#pragma once
#include <cstdint>
#include <string>

namespace tavrix::inno {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False with `error` (errno) when the file cannot be opened.
  bool Open(const std::string& path, int& error);
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const { return size_; }
  const std::string& Path() const { return path_; }
  // Up to `size` bytes at `offset`: fewer only at the end of the file or on a read error.
  std::string ReadAt(std::uint64_t offset, std::size_t size) const;
  // Exactly `size` bytes into `buffer`; false when they are not all there.
  bool ReadExact(std::uint64_t offset, char* buffer, std::size_t size) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string path_;
};

}  // namespace tavrix::inno
